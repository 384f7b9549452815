#pragma once

#include <core/Result.h>

#include <QString>
#include <QVariantMap>

namespace zorvat::db {
class Database;
}

namespace zorvat::p3 {

/// The three headcounts of an institution at one reference date.
struct DateHeadcounts {
    int masters = 0;   ///< FT_MLETSZ
    int others = 0;    ///< FT_ELETSZ
    int contracts = 0; ///< FT_TLETSZ: pupils with a student contract
};

/// The checks of one reference date.
struct DateCheck {
    /// The contract pupils' share in hundredths of a per cent (7000 = 70.00 %), rounded
    /// half to even; 0 when the three headcounts add up to nothing.
    qint64 ratioHundredths = 0;
    bool ratioPasses = false;
    int contracts = 0;
    bool headcountPasses = false;

    bool passes() const { return ratioPasses && headcountPasses; }
    double ratio() const { return double(ratioHundredths) / 100.0; }
    /// "70.00 %"
    QString ratioText() const;
    /// "25 fő"
    QString headcountText() const;
};

/// Whether a Program #3 institution may take support, from its INTEZM row: the main
/// activity (TEÁOR 8042 or 8532) and, at 2007.09.15 and at 2008.02.15, the share of the
/// pupils with a student contract (at least 70 %: a share "70% alatti" fails, 70.00 %
/// passes) and their number (at least 25).
///
///     Eligibility e = Eligibility::compute(QStringLiteral("8042"), {10, 5, 35}, {2, 2, 24});
///     e.first.ratioPasses;   // true (70.00 %)
///     e.second.headcountPasses; // false
///     e.reasons();           // "- a tanulószerződéssel ... létszáma (2008.02.15) nem éri el a 25 főt\r\n"
struct Eligibility {
    QString activity;
    bool activityPasses = false;
    DateCheck first;
    DateCheck second;

    static const QString firstDate;  ///< "2007.09.15"
    static const QString secondDate; ///< "2008.02.15"

    static DateCheck checkDate(const DateHeadcounts &headcounts);
    static Eligibility compute(const QString &activity, const DateHeadcounts &first, const DateHeadcounts &second);
    /// From the columns FT_TEAOR_ID, FT_MLETSZ1..FT_TLETSZ2 of an INTEZM row (empty as 0).
    static Eligibility fromRow(const QVariantMap &row);
    /// From the institution's INTEZM row in the database.
    static Result<Eligibility> read(db::Database &database, int institutionId);

    bool allPass() const { return activityPasses && first.passes() && second.passes(); }

    /// The reasons of non-eligibility (NEMJOGSZOV), each ending with CR LF; empty when
    /// every check passes.
    QString reasons() const;

    /// What "Rendben" switches off: both flags when the activity fails, else the flag of
    /// each date whose ratio or headcount fails.
    bool switchesOffFirst() const { return !activityPasses || !first.passes(); }
    bool switchesOffSecond() const { return !activityPasses || !second.passes(); }

    /// "Támogatásra való jogosultság KIKAPCSOLVA (mindkét időpont|I. félév|II. félév)!" for
    /// the flags as they are after the switch.
    static QString switchedOffMessage(bool firstOn, bool secondOn);
    /// The message of the menu item when neither flag is on.
    static const QString notEligibleMessage;
};

} // namespace zorvat::p3
