#pragma once

#include <db/DatasetField.h>

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace zorvat::docgen {

/// How a report prints the fields of its row sources and the institution's columns:
///
/// | field type        | printed as                                                          |
/// |-------------------|---------------------------------------------------------------------|
/// | integer           | its display format (displayFormats, else integerFormat); none: digits |
/// | float (amount)    | ",0"; ",0.00" when the name contains "_SZAZALEK", but ",0" when it   |
/// |                   | also contains "_DB"; ",0.00" for twoDecimalNames; its display format |
/// |                   | when displayFormats names it                                         |
/// | date              | "yyyy.MM.dd" (with the time when it has one)                         |
/// | yes/no            | "True" / "False"                                                     |
/// | text              | as it is                                                             |
///
/// NULL prints as an empty text, except an amount, which prints as 0 (a sum over no rows
/// is NULL and reads as nothing spent); amounts named in twoDecimalNames stay empty, and
/// so does every amount when nullAmountsEmpty is set.
/// Names compare case-insensitively.
///
/// A report can also give two decimals by parts of names (twoDecimalParts: "TENY" covers
/// TENYEZO3); they count after "_DB", which keeps whole numbers.
///
/// A report that writes floats as they are stored sets FloatStyle::Plain: a
/// float that neither displayFormats nor twoDecimalNames names then prints as a plain
/// number (15 significant digits, "." before the decimals, no thousands separator, no
/// exponent, no trailing zeros: "1234567.5", "0.3"), and NULL as an empty text.
enum class FloatStyle { Amount, Plain };

struct FieldFormats {
    /// Display formats of single fields ("TAM1" → ",0 fő").
    QHash<QString, QString> displayFormats;
    /// The display format of integer fields without their own; empty: plain digits.
    QString integerFormat;
    /// Amounts printed with two decimals and left empty when NULL.
    QStringList twoDecimalNames;
    /// How floats without a format of their own print.
    FloatStyle floatStyle = FloatStyle::Amount;
    /// Parts of names whose amounts print with two decimals ("TENY", "ORAA").
    QStringList twoDecimalParts;
    /// NULL amounts print as an empty text instead of 0.
    bool nullAmountsEmpty = false;

    /// Amounts printed in the unit their row holds in another field ("ELLENORZENDO" →
    /// "DSPFORMAT": a line whose unit is "fő" prints "1 234 fő"); see formatInUnit().
    QHash<QString, QString> unitFields;

    QString displayFormat(const QString &name) const;
    bool hasTwoDecimals(const QString &name) const;
    bool hasTwoDecimalPart(const QString &name) const;
    /// The field holding the unit of an amount field; empty when it has none.
    QString unitField(const QString &name) const;
};

/// An amount with ",0" and a unit after it ("1 234 Ft"; without a unit "1 234"); NULL as 0.
QString formatInUnit(const QVariant &value, const QString &unit);

/// A float as a plain number (FloatStyle::Plain).
QString formatPlainFloat(double value);

/// A field value as a report prints it (rules above).
QString formatFieldValue(const QVariant &value, db::FieldType type, const QString &name, const FieldFormats &formats);

/// The rule above for one field, chosen once: prints every value of that field as
/// formatFieldValue() does, without looking the name up again (a list of thousands of
/// rows asks the same fields for each row).
class FieldPrinter {
public:
    FieldPrinter() = default;
    FieldPrinter(db::FieldType type, const QString &name, const FieldFormats &formats);

    QString print(const QVariant &value) const;

private:
    db::FieldType m_type = db::FieldType::Text;
    QString m_pattern;        // integers: empty for plain digits; amounts: their pattern
    bool m_plain = false;     // a float written as it is stored
    bool m_emptyWhenNull = false; // an amount with two decimals by its name, or every amount
};

} // namespace zorvat::docgen
