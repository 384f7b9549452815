#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

/// The program's own regional formats. Every date and amount that a window shows or a
/// document prints goes through here, so the program looks the same whatever the
/// machine's locale is: dates "yyyy.MM.dd", a blank as thousands separator, "." as
/// decimal separator, units written after the amount.
namespace zorvat::formats {

inline constexpr QChar thousandsSeparator = QLatin1Char(' ');
inline constexpr QChar decimalSeparator = QLatin1Char('.');
inline constexpr QChar dateSeparator = QLatin1Char('.');

/// The display formats of numeric editors and report fields.
enum class DisplayFormat {
    Whole,          ///< ",0"
    TwoDecimals,    ///< ",0.00"
    Forint,         ///< ",0 Ft"
    Persons,        ///< ",0 fő"
    Days,           ///< ",0 nap"
    Pieces,         ///< ",0 db"
    ThousandForint, ///< ",0 eFt"
    Percent,        ///< ",0.00 %"
    Years,          ///< ",0.0 év"
};

/// The pattern text of a display format (",0 Ft;-,0 Ft" and the like).
QString pattern(DisplayFormat format);
/// How many decimals a display format shows (2 for ",0.00 %", 0 for ",0 Ft").
int decimals(DisplayFormat format);

/// Formats a number with a pattern in the classic "FormatFloat" notation:
/// up to three sections "positive;negative;zero", digit placeholders "0" and "#",
/// "," anywhere before the decimal point for thousands grouping, "." for decimals,
/// literal text around the digits (quoted or plain). Rounds half away from zero.
QString formatFloat(double value, const QString &pattern);

/// Rounds to the nearest whole number, exact halves to the even neighbour (24.5 → 24,
/// 25.5 → 26), as the classic Round does.
double roundHalfEven(long double x);

/// formatFloat with the pattern of a display format.
QString display(double value, DisplayFormat format);

/// A number with thousands grouping and the given count of decimals.
QString formatNumber(double value, int decimals = 0);

/// "yyyy.MM.dd"; an invalid date gives an empty text.
QString formatDate(const QDate &date);
/// "yyyy.MM.dd hh:mm:ss"
QString formatDateTime(const QDateTime &dateTime);
/// "yyyy MMMM dd, dddd" with Hungarian month and day names ("2011 március 05, szombat").
QString formatLongDate(const QDate &date);
/// "hh:mm"
QString formatShortTime(const QTime &time);

/// Hungarian month name, 1-based ("január").
QString monthName(int month);
/// Hungarian day name, 1 = Monday ("hétfő").
QString dayName(int dayOfWeek);

/// Reads a number typed by a user: blanks (thousands) ignored, "." or "," as decimal
/// separator, a trailing unit ("Ft", "fő", ...) ignored. Empty or malformed: nullopt.
std::optional<double> parseNumber(const QString &text);
/// Reads "yyyy.MM.dd" (also "yyyy.M.d", "yyyy-MM-dd" and a trailing "."). Malformed: nullopt.
std::optional<QDate> parseDate(const QString &text);

/// Rounds half away from zero to the given decimals (the rounding the formats use).
double roundHalfAwayFromZero(double value, int decimals = 0);

} // namespace zorvat::formats
