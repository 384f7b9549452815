/*
 * Builds the data-entry window for one institution's DOLGOZO rows and the checks each row must
 * pass before it is saved. A State held through a shared_ptr ties the parts together. The
 * constructor copies the session's declaration period into it, and opened() fills its limits from
 * readWorkingDayLimits before the base class opens the dataset. declare() runs in the base
 * initialiser, while the limits are still zero, so the dayDefaults step, the save check and the
 * newRecord hook capture the pointer and read the limits only when they run. checkSave refuses
 * hours, change dates and working days that don't fit those limits.
 */
#include "S1Dolgozo.h"

#include <core/Formats.h>
#include <db/Database.h>
#include <forms/FormRecord.h>

#include <QSqlQuery>

namespace zorvat::p1volt {

using namespace forms;
using formats::DisplayFormat;

// Shared by the controller and the lambdas built in declare(). limits is set by opened(), and
// globalStart and globalEnd by the constructor from the session.
struct S1Dolgozo::State {
    WorkingDayLimits limits;
    QDate globalStart;
    QDate globalEnd;
};

namespace {

const QString kMunkav = QStringLiteral("MUNKAVISZONY");
const QString kFoall = QStringLiteral("FOALLASU");
const QString kMinos = QStringLiteral("DOLGMINOS_ID");

// Field name for period p, where p is 0 to 2 throughout this file; for example, hours(2) gives
// ORAKSZAMA2 and days(2) gives MUNKANAPSZ2.
QString hours(int p) { return QStringLiteral("ORAKSZAMA%1").arg(p); }
QString days(int p) { return QStringLiteral("MUNKANAPSZ%1").arg(p); }

// Reduces a date-time value to its date so that it compares equal to a plain QDate. A null value
// gives an invalid QDate, which each caller treats as empty.
QDate dateOf(const QVariant &v)
{
    if (v.isNull())
        return {};
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

// The day fields apply only when MUNKAVISZONY is set and DOLGMINOS_ID is not 3. The enable rule,
// the defaults step and the save check all use this one condition, so they agree.
Condition daysApply()
{
    return isTrue(kMunkav) && notEquals(kMinos, 3);
}

// Runs the checks in a fixed order and returns at the first refusal, which points the user at the
// field passed to refuse.
Status checkSave(FormRecord &r, const S1Dolgozo::State &state)
{
    const bool employed = r.isTrue(kMunkav);
    // A row with MUNKAVISZONY set needs at least one nonzero hour value. For example, hours 0, 0,
    // 0 are refused on ORAKSZAMA0, while 0, 4, 0 pass.
    if (employed && r.integer(hours(0)) + r.integer(hours(1)) + r.integer(hours(2)) == 0)
        return r.refuse(QString::fromUtf8("Hibás kitöltés!"), hours(0));
    // With MUNKAVISZONY unset, FOALLASU is forced to false rather than left empty.
    if (!employed)
        r.setValue(kFoall, false);
    // The start check runs only when the institution has its own period start that differs from
    // the session's default. With the default period, any change date passes.
    const WorkingDayLimits &l = state.limits;
    // An empty change start counts as earlier than the period.
    if (l.periodStart.isValid() && l.periodStart != state.globalStart) {
        const QDate start = dateOf(r.value(QStringLiteral("VALTOZASKEZD")));
        if (!start.isValid() || start < l.periodStart)
            return r.refuse(QString::fromUtf8("A változás kezdete nem áll összhangban az intézmény bevallási időszakával!"),
                            QStringLiteral("VALTOZASKEZD"));
    }
    // Mirror of the start check, except that an empty end date passes here.
    if (l.periodEnd.isValid() && l.periodEnd != state.globalEnd) {
        const QDate end = dateOf(r.value(QStringLiteral("VALTOZASVEG")));
        if (end.isValid() && end > l.periodEnd)
            return r.refuse(QString::fromUtf8("A változás vége nem áll összhangban az intézmény bevallási időszakával!"),
                            QStringLiteral("VALTOZASVEG"));
    }
    const bool dayEditors = daysApply()(r);
    if (dayEditors) {
        const int d0 = r.integer(days(0)), d1 = r.integer(days(1)), d2 = r.integer(days(2));
        const int total = d0 + d1 + d2;
        // Each period is checked separately as well as the sum. For example, with limits 80, 60,
        // 70 (total 210), days 80, 61, 0 are refused because 61 > 60, even though the sum of 141
        // is within 210. Days 0, 0, 0 are also refused.
        if (total == 0 || total > l.total() || d0 > l.days0 || d1 > l.days1 || d2 > l.days2)
            return r.refuse(QString::fromUtf8("Inkonzisztens munkanap adatok!"), days(0));
        // Any period with worked days needs nonzero hours, and the refusal points at that period's
        // hour field.
        for (int p = 0; p <= 2; ++p)
            if (r.integer(days(p)) > 0 && r.integer(hours(p)) == 0)
                return r.refuse(QString::fromUtf8("Hibás kitöltés!"), hours(p));
    }
    return Status::ok();
}

// Assembles the window's declaration. The state pointer is captured by the defaults step, the save
// check and the newRecord hook, so each reads whatever opened() last loaded.
DataEntryDeclaration declare(const std::shared_ptr<S1Dolgozo::State> &state)
{
    const auto hourEditor = [](int p, const QString &caption) {
        // Hour fields accept 0 to 24, and day fields accept 0 to 366 and are shown in the Days
        // format.
        return numericEditor(hours(p), caption, std::nullopt, NumericRange{0, 24});
    };
    const auto dayEditor = [](int p, const QString &caption) {
        return numericEditor(days(p), caption, DisplayFormat::Days, NumericRange{0, 366});
    };
    // The hours are editable only while MUNKAVISZONY is set, and they are set to 0 when it is
    // unset.
    DependentRule hourRule;
    hourRule.controls = {hours(0), hours(1), hours(2)};
    hourRule.enabledWhen = isTrue(kMunkav);
    hourRule.valueWhenDisabled = 0;
    hourRule.defaultWhenEnabled = 8; // an hour value of 0 becomes 8
    DependentRule fullTime;
    fullTime.controls = {kFoall};
    fullTime.enabledWhen = isTrue(kMunkav);
    fullTime.clearWhenDisabled = true;
    // The days are editable only while daysApply holds, and they are emptied when it stops
    // holding, so a DOLGMINOS_ID of 3 leaves them empty.
    DependentRule dayRule;
    dayRule.controls = {days(0), days(1), days(2)};
    dayRule.enabledWhen = daysApply();
    dayRule.clearWhenDisabled = true;
    // An empty day value of an open period becomes the period's working days.
    DependentRule dayDefaults = calculationStep([state](FormRecord &r) {
        if (!daysApply()(r))
            return;
        // Only null fields are filled, so a value the user typed, including 0, stays as entered
        // and is judged by checkSave.
        for (int p = 0; p <= 2; ++p)
            if (r.isNull(days(p)))
                r.setValue(days(p), state->limits.of(p));
    });

    // New rows get MUNKAVISZONY set, SZUNMNAP 0 and 8 hours in each period from defaults. The
    // newRecord hook then supplies the day values.
    return DataEntryDeclaration{
        .caption = QString::fromUtf8("Oktatók"),
        .sql = QStringLiteral("select * from DOLGOZO where INTEZM_ID=:IntID order by NEV"),
        .updateTable = QStringLiteral("DOLGOZO"),
        .columns = {{QStringLiteral("NEV"), QString::fromUtf8("Név")},
                    {kMunkav, QString::fromUtf8("Munkav.?")},
                    {days(0), QStringLiteral("MNap")},
                    {hours(0), QString::fromUtf8("Órák")},
                    {days(1), QStringLiteral("MNap")},
                    {hours(1), QString::fromUtf8("Órák")},
                    {days(2), QStringLiteral("MNap")},
                    {hours(2), QString::fromUtf8("Órák")},
                    {QStringLiteral("VALTOZASKEZD"), QString::fromUtf8("Vált. kezd.")},
                    {QStringLiteral("VALTOZASVEG"), QString::fromUtf8("Vált. vége")}},
        .searchField = QStringLiteral("NEV"),
        .editors = {textEditor(QStringLiteral("NEV"), QString::fromUtf8("Név:")),
                    lookupEditor(QStringLiteral("VEGZETTSEG_ID"), QString::fromUtf8("Végzettség:"), QStringLiteral("tblVEGZETTSEG")),
                    lookupEditor(kMinos, QString::fromUtf8("Minőség:"), QStringLiteral("tblDOLGMINOS")),
                    checkEditor(kMunkav, QString::fromUtf8("Mukaviszony?")),
                    checkEditor(kFoall, QString::fromUtf8("Főállású?")),
                    hourEditor(0, QString::fromUtf8("Egy napra vetített órák száma:")),
                    hourEditor(1, QString::fromUtf8("05.01-től:")),
                    hourEditor(2, QString::fromUtf8("2007/2008. I. félév:")),
                    dayEditor(0, QString::fromUtf8("Teljesített mnapok száma 2007.04.30-ig:")),
                    dayEditor(1, QString::fromUtf8("05.01-től:")),
                    dayEditor(2, QString::fromUtf8("2007/2008. I. félév:")),
                    dateEditor(QStringLiteral("VALTOZASKEZD"), QString::fromUtf8("Változás:")),
                    dateEditor(QStringLiteral("VALTOZASVEG"), QString::fromUtf8("–")),
                    numericEditor(QStringLiteral("SZUNMNAP"), QString(), std::nullopt).makeHidden()},
        .lookups = {LookupSource{.name = QStringLiteral("tblVEGZETTSEG"), .sql = QStringLiteral("select * from VEGZETTSEG order by ID")},
                    LookupSource{.name = QStringLiteral("tblDOLGMINOS"), .sql = QStringLiteral("select * from DOLGMINOS order by ID")}},
        .defaults = {{kMunkav, true}, {QStringLiteral("SZUNMNAP"), 0}, {hours(0), 8}, {hours(1), 8}, {hours(2), 8}},
        .rules = {hourRule, fullTime, dayRule, dayDefaults},
        .validations = {checkRecord([state](FormRecord &r) { return checkSave(r, *state); })},
        .hooks = {.newRecord =
                      [state](FormRecord &r) {
                          // Unlike dayDefaults, this hook overwrites all three day fields with the
                          // limits without consulting daysApply.
                          for (int p = 0; p <= 2; ++p)
                              r.setValue(days(p), state->limits.of(p));
                      }},
    };
}

} // namespace

// Reads the institution's BEVIDOHOMNAP row of TIPUS 1 together with the INTEZM period dates, using
// only the first row if several match. A query failure is returned as the error. No matching row
// is not an error: it yields zero days and invalid dates, which skips both period checks in
// checkSave and makes any positive day total exceed the limit.
Result<WorkingDayLimits> readWorkingDayLimits(db::Database &database, int institutionId)
{
    auto q = database.query(QStringLiteral("select B.MNAPSZAM0, B.MNAPSZAM1, B.MNAPSZAM2, I.BEVIDOKEZD, I.BEVIDOVEG from BEVIDOHOMNAP B "
                                           "join INTEZM I on I.ID=B.INTEZM_ID where B.INTEZM_ID=:IntID and B.TIPUS=1"),
                            {{QStringLiteral("IntID"), institutionId}});
    if (!q)
        return q.error();
    WorkingDayLimits l;
    QSqlQuery &row = q.value();
    if (row.next()) {
        l.days0 = row.value(0).toInt();
        l.days1 = row.value(1).toInt();
        l.days2 = row.value(2).toInt();
        // Dates pass through the dialect's DateTime conversion and then dateOf, so a stored
        // timestamp keeps only its date part.
        l.periodStart = dateOf(database.dialect().fromDatabase(row.value(3), db::ColumnType::DateTime));
        l.periodEnd = dateOf(database.dialect().fromDatabase(row.value(4), db::ColumnType::DateTime));
    }
    return l;
}

// Creates a fresh State and delegates, so the private constructor can give the same pointer to
// declare() and keep it.
S1Dolgozo::S1Dolgozo(db::Database &database, const Session &session, UserDialogs &dialogs, QObject *parent)
    : S1Dolgozo(database, session, dialogs, std::make_shared<State>(), parent)
{
}

// declare(state) runs while the base is built, before state is moved into m_state. The base always
// initialises before members, so the pointer is still valid there.
S1Dolgozo::S1Dolgozo(db::Database &database, const Session &session, UserDialogs &dialogs, std::shared_ptr<State> state,
                     QObject *parent)
    : DataEntryController(declare(state), database, session, dialogs, parent), m_state(std::move(state))
{
    // The session's default period is kept so that checkSave can tell whether the institution set
    // its own period.
    m_state->globalStart = session.declarationPeriodStart;
    m_state->globalEnd = session.declarationPeriodEnd;
}

S1Dolgozo::~S1Dolgozo() = default;

// Returns the limits from the last opened(); before the first call they are all zero with invalid
// dates.
const WorkingDayLimits &S1Dolgozo::limits() const
{
    return m_state->limits;
}

// Loads the limits before the base opens, so the newRecord hook and the defaults step see them. A
// failed load stops the opening and returns its status.
Status S1Dolgozo::opened()
{
    auto limits = readWorkingDayLimits(database(), institutionId());
    if (!limits)
        return limits.status();
    m_state->limits = *limits;
    return DataEntryController::opened();
}

} // namespace zorvat::p1volt
