#pragma once

#include <forms/DataEntryController.h>

namespace zorvat::p3 {

/// Half of a training time in years, rounded up to a half year: 0.5 → 0.5, 1 → 0.5,
/// 1.5 → 1, 2 → 1, 2.5 → 1.5, 3 → 1.5; any other value → 0.
double halfTrainingTime(double years);

/// "Oktatott szakmák" (TfrmS3OktSzakm): the professions the institution teaches
/// (FT_OKTSZAKM, one row per profession) with their training time and its half, both chosen
/// from 0.5 to 3 years. Choosing a training time sets the half (halfTrainingTime()); the
/// user may choose another half afterwards, but not one above the training time ("A
/// képzési idő vagy a fele hibás!"). A saved row is read again in its place.
class S3OktSzakm : public forms::DataEntryController {
public:
    S3OktSzakm(db::Database &database, const Session &session, UserDialogs &dialogs, QObject *parent = nullptr);

private:
    static forms::DataEntryDeclaration declare();
};

/// "Oktatott csoportok" (TfrmS3OktCsop): the institution's teaching groups, each of one of
/// its professions and a school year (FT_KODOK group 5). The last digit d of the year code
/// is the half-year the group is in: the profession's half training time must be at least
/// d × 0.5 years ("Az képzési idő fele alapján a csoport nem lehet alapképzési csoport!").
/// The chosen profession's training time and half are shown.
class S3OktCsop : public forms::DataEntryController {
public:
    S3OktCsop(db::Database &database, const Session &session, UserDialogs &dialogs, QObject *parent = nullptr);

private:
    static forms::DataEntryDeclaration declare();
};

/// "Létszámok alakulása I. (2008.01.31)" / "Létszámok alakulása II. (2008.06.01)"
/// (TfrmS3Letsz): the groups' headcounts at one reference date (IDOSZAK 1 or 2, from the
/// menu item, as is the caption). Only groups of the date's half-years are offered (an odd
/// last digit of the year code at the first date, an even one at the second); the chosen
/// group's training time, half and school year are shown. The trainees not entitled to
/// support cannot outnumber all trainees ("Az összes létszám nem lehet kisebb, mint a
/// 2007.09.01 utáni szerződéses létszám!").
class S3Letsz : public forms::DataEntryController {
public:
    S3Letsz(int period, const QString &caption, db::Database &database, const Session &session, UserDialogs &dialogs,
            QObject *parent = nullptr);

    int period() const { return m_period; }
    /// The caption of a menu item's window: the item's caption without its "&" marks.
    static QString captionOf(const QString &menuCaption);

private:
    static forms::DataEntryDeclaration declare(int period, const QString &caption);
    int m_period;
};

} // namespace zorvat::p3
