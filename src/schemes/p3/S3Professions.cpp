/*
 * Declares three linked lists: the professions the institution teaches, its teaching groups, and
 * the groups' headcounts at one reference date. Data flows downward. A profession row's training
 * time and half (FT_OKTSZAKM) are read by the group window, and through each group by the
 * headcount window, both as joined SQL columns and through showChoice(), which copies the chosen
 * lookup row's values into the record. A group's year code decides both the group check and the
 * period in which the headcount window offers that group. Professions must exist before groups can
 * be chosen, and groups before headcounts, or the lookups offer nothing.
 */
#include "S3Professions.h"

#include <forms/FormRecord.h>

#include <cmath>

namespace zorvat::p3 {

using namespace forms;
using formats::DisplayFormat;

namespace {

// Column names shared by the three declarations and by the helpers below.
const QString kKepzido = QStringLiteral("KEPZIDO");
const QString kAlap = QStringLiteral("ALAPKEPZIDO");
const QString kYear = QStringLiteral("FT_EVFOLY_ID");
const QString kGroup = QStringLiteral("FT_OKTCSOP_ID");

// The training times offered, as "0.5 év" ... "3 év".
LookupSource yearsLookup(const QString &name)
{
    // Each time becomes one single-row select, for example "select cast(1.5 as double precision)
    // as ID, '1.5 év' as NEV". The rows are joined with "union all" and sorted by ID, so the list
    // runs from 0.5 to 3 years. The ID is a double, so the stored value is the number of years
    // itself.
    QStringList rows;
    for (const char *const &t : {"0.5", "1", "1.5", "2", "2.5", "3"})
        rows << QStringLiteral("select cast(%1 as double precision) as ID, '%1 év' as NEV").arg(QString::fromLatin1(t));
    return LookupSource{.name = name, .sql = QStringLiteral("select * from (%1) T order by ID").arg(rows.join(QStringLiteral(" union all ")))};
}

// A plain lookup editor; both time fields of the profession list use it with the same tblEV
// lookup.
Editor yearsEditor(const QString &field, const QString &caption, const QString &lookup)
{
    return lookupEditor(field, caption, lookup);
}

// Copies fields of the row a lookup editor chose into the record (what the window shows
// beside the choice); nothing when none is chosen.
void showChoice(FormRecord &r, const QString &lookup, const QString &keyField, const QString &choiceField,
                const QStringList &fields)
{
    // Returns without touching the record when the named lookup has no dataset.
    const db::Dataset *choices = r.controller().lookupDataset(lookup);
    if (!choices)
        return;
    // Keys are compared as strings, so an integer key and its numeric-text form match. The copied
    // field names must exist both in the lookup's rows and in the record.
    const QVariant chosen = r.value(choiceField);
    for (int i = 0; i < choices->rowCount(); ++i) {
        const db::DatasetRow row = choices->row(i);
        if (!chosen.isNull() && row.value(keyField).toString() == chosen.toString()) {
            for (const QString &f : fields)
                r.setValue(f, row.value(f));
            // Stops at the first matching row; a later row with the same key is never looked at.
            return;
        }
    }
    // Reached when the choice is null or matches no row. The dependent fields are then cleared, so
    // stale times from an earlier choice do not remain.
    for (const QString &f : fields)
        r.clear(f);
}

} // namespace

// Looks up exact table entries with a tolerance of 1e-9 instead of computing a half. For example,
// 2.5 matches the fifth pair and gives 1.5.
double halfTrainingTime(double years)
{
    static const std::pair<double, double> halves[] = {{0.5, 0.5}, {1, 0.5}, {1.5, 1}, {2, 1}, {2.5, 1.5}, {3, 1.5}};
    for (const auto &[time, half] : halves)
        if (std::fabs(years - time) < 1e-9)
            return half;
    // Any time outside the table, including 0 or 4, gives 0.
    return 0;
}

// --- Professions -------------------------------------------------------------------------------

DataEntryDeclaration S3OktSzakm::declare()
{
    // Whenever the training time changes, the half is reset from halfTrainingTime(). For example,
    // choosing 3 sets the half to 1.5, which the user may then lower.
    FieldReaction timeChosen;
    timeChosen.field = kKepzido;
    timeChosen.changed = [](FormRecord &r) { r.setValue(kAlap, halfTrainingTime(r.number(kKepzido))); };
    return DataEntryDeclaration{
        .caption = QStringLiteral("Oktatott szakmák"),
        .sql = QStringLiteral("select *, (select MEGNEVEZES from OKJ where ID=IA.OKJ_ID) as OKJNEV from FT_OKTSZAKM IA "
                              "where INTEZM_ID=:IntID order by OKJ_ID"),
        .updateTable = QStringLiteral("FT_OKTSZAKM"),
        // A save that keeps the profession reads only its row again.
        .orderFields = {QStringLiteral("OKJ_ID")},
        .columns = {{QStringLiteral("OKJ_ID"), QStringLiteral("OKJ")},
                    {QStringLiteral("OKJNEV"), QStringLiteral("Szakma")},
                    {kKepzido, QStringLiteral("Képz. idő"), DisplayFormat::Years},
                    {kAlap, QStringLiteral("Képz. idő fele"), DisplayFormat::Years}},
        .editors = {lookupEditor(QStringLiteral("OKJ_ID"), QStringLiteral("Szakma:"), QStringLiteral("tblOKJ")),
                    yearsEditor(kKepzido, QStringLiteral("Képzési idő:"), QStringLiteral("tblEV")),
                    yearsEditor(kAlap, QStringLiteral("Képzési idő fele:"), QStringLiteral("tblEV"))},
        .lookups = {LookupSource{.name = QStringLiteral("tblOKJ"),
                                 .sql = QStringLiteral("select * from OKJ order by ID"),
                                 .displayField = QStringLiteral("MEGNEVEZES"),
                                 .listFields = {QStringLiteral("ID"), QStringLiteral("MEGNEVEZES")}},
                    yearsLookup(QStringLiteral("tblEV"))},
        .validations = {checkRecord([](FormRecord &r) -> Status {
            // A half above the time is refused with the focus on the half. For example, time 1
            // with half 1.5 is refused, while an equal half is accepted.
            if (r.number(kAlap) > r.number(kKepzido))
                return r.refuse(QStringLiteral("A képzési idő vagy a fele hibás!"), kAlap);
            return Status::ok();
        })},
        .reactions = {timeChosen},
        .fieldTypes = {{QStringLiteral("OKJNEV"), db::FieldType::Text}},
    };
}

// Built from declare() alone; the instance adds no state of its own.
S3OktSzakm::S3OktSzakm(db::Database &database, const Session &session, UserDialogs &dialogs, QObject *parent)
    : DataEntryController(declare(), database, session, dialogs, parent)
{
}

// --- Teaching groups ---------------------------------------------------------------------------

DataEntryDeclaration S3OktCsop::declare()
{
    // This lookup lists only the institution's own professions, keyed by OKJ_ID, so a group can
    // only take a profession already entered in the profession list.
    const QString professions = QStringLiteral("tblSZAKMA");
    // The two time columns come from FT_OKTSZAKM through subqueries. A group whose profession has
    // no row there shows null times.
    return DataEntryDeclaration{
        .caption = QStringLiteral("Oktatott csoportok"),
        // The profession's training time and half beside the group, for the panel.
        .sql = QStringLiteral("select *, (select NEV from FT_KODOK where ID=FT_EVFOLY_ID) as EVFOLYNEV, (select MEGNEVEZES from OKJ "
                              "where ID=OKJ_ID) as SZAKMANEV, (select SZ.KEPZIDO from FT_OKTSZAKM SZ where SZ.INTEZM_ID=FT_OKTCSOP.INTEZM_ID "
                              "and SZ.OKJ_ID=FT_OKTCSOP.OKJ_ID) as KEPZIDO, (select SZ.ALAPKEPZIDO from FT_OKTSZAKM SZ where "
                              "SZ.INTEZM_ID=FT_OKTCSOP.INTEZM_ID and SZ.OKJ_ID=FT_OKTCSOP.OKJ_ID) as ALAPKEPZIDO from FT_OKTCSOP "
                              "where INTEZM_ID=:IntId order by OKJ_ID, NEV, FT_EVFOLY_ID"),
        .updateTable = QStringLiteral("FT_OKTCSOP"),
        .columns = {{QStringLiteral("OKJ_ID"), QStringLiteral("OKJ")},
                    {QStringLiteral("SZAKMANEV"), QStringLiteral("Szakma")},
                    {QStringLiteral("EVFOLYNEV"), QStringLiteral("Évfolyam")},
                    {QStringLiteral("NEV"), QStringLiteral("Név")}},
        .editors = {textEditor(QStringLiteral("NEV"), QStringLiteral("Név:")),
                    lookupEditor(QStringLiteral("OKJ_ID"), QStringLiteral("Szakma:"), professions),
                    lookupEditor(kYear, QStringLiteral("Évfolyam:"), QStringLiteral("tblEVFOLY")),
                    numericEditor(kKepzido, QStringLiteral("Képzési idő:"), DisplayFormat::Years).makeReadOnly(),
                    numericEditor(kAlap, QStringLiteral("Képzési idő fele:"), DisplayFormat::Years).makeReadOnly()},
        .lookups = {LookupSource{.name = professions,
                                 .sql = QStringLiteral("select *, (select MEGNEVEZES from OKJ where ID=OKJ_ID) as SZAKMANEV from "
                                                       "FT_OKTSZAKM where INTEZM_ID=:IntId order by OKJ_ID"),
                                 .keyField = QStringLiteral("OKJ_ID"),
                                 .displayField = QStringLiteral("SZAKMANEV"),
                                 .listFields = {QStringLiteral("OKJ_ID"), QStringLiteral("SZAKMANEV")}},
                    LookupSource{.name = QStringLiteral("tblEVFOLY"),
                                 .sql = QStringLiteral("select ID, NEV from FT_KODOK where CSOPORT=5 order by ID")}},
        .rules = {calculationStep([professions](FormRecord &r) {
            // Copies the chosen profession's time and half from the tblSZAKMA rows into the
            // read-only editors. Key and choice are both OKJ_ID.
            showChoice(r, professions, QStringLiteral("OKJ_ID"), QStringLiteral("OKJ_ID"), {kKepzido, kAlap});
        })},
        .validations = {checkRecord([](FormRecord &r) -> Status {
            // The last digit of the year code is the half-year the group is in.
            const int digit = r.integer(kYear) % 10;
            // Example: year code 13 gives digit 3, so the half must be at least 1.5. A profession
            // with half 1 is refused, with the focus on the year.
            if (r.number(kAlap) < digit * 0.5)
                return r.refuse(QStringLiteral("Az képzési idő fele alapján a csoport nem lehet alapképzési csoport!"), kYear);
            return Status::ok();
        })},
        .fieldTypes = {{QStringLiteral("EVFOLYNEV"), db::FieldType::Text},
                       {QStringLiteral("SZAKMANEV"), db::FieldType::Text},
                       {kKepzido, db::FieldType::Float},
                       {kAlap, db::FieldType::Float}},
    };
}

S3OktCsop::S3OktCsop(db::Database &database, const Session &session, UserDialogs &dialogs, QObject *parent)
    : DataEntryController(declare(), database, session, dialogs, parent)
{
}

// --- Headcounts --------------------------------------------------------------------------------

QString S3Letsz::captionOf(const QString &menuCaption)
{
    // Only the ampersand marks are removed; everything else in the menu caption stays. For
    // example, "Létszámok alakulása &I." becomes "Létszámok alakulása I.".
    return QString(menuCaption).remove(QLatin1Char('&'));
}

// The period both filters the rows (:Idoszak) and is the default for new rows' IDOSZAK, so a row
// added here always belongs to this window's period.
DataEntryDeclaration S3Letsz::declare(int period, const QString &caption)
{
    const QString groups = QStringLiteral("tblCSOPORT");
    const auto persons = [](const QString &field, const QString &text) {
        return numericEditor(field, text, DisplayFormat::Persons, ranges::amountOrZero);
    };
    // The inner joins hide a headcount row whose group or year code is missing. The left join
    // keeps rows whose profession has no FT_OKTSZAKM row, with null times.
    return DataEntryDeclaration{
        .caption = caption,
        .sql = QStringLiteral("select FT.*, O.NEV as OKTCSOPNEV, E.NEV as EVFOLYNEV, SZ.KEPZIDO, SZ.ALAPKEPZIDO from FT_LETSZ FT "
                              "join FT_OKTCSOP O on O.ID=FT.FT_OKTCSOP_ID join FT_KODOK E on E.ID=O.FT_EVFOLY_ID "
                              "left join FT_OKTSZAKM SZ on SZ.INTEZM_ID=O.INTEZM_ID and SZ.OKJ_ID=O.OKJ_ID "
                              "where FT.INTEZM_ID=:IntId and FT.IDOSZAK=:Idoszak order by FT.FT_OKTCSOP_ID"),
        .updateTable = QStringLiteral("FT_LETSZ"),
        .columns = {{QStringLiteral("OKTCSOPNEV"), QStringLiteral("Csoport")},
                    {QStringLiteral("EVFOLYNEV"), QStringLiteral("Évfolyam")},
                    {QStringLiteral("OSSZLETSZ"), QStringLiteral("Össz. létsz."), DisplayFormat::Persons},
                    {QStringLiteral("NEMELFLETSZ"), QStringLiteral("Tám nem jog."), DisplayFormat::Persons}},
        .editors = {lookupEditor(kGroup, QStringLiteral("Csoport:"), groups),
                    numericEditor(kKepzido, QStringLiteral("Képzési idő:"), DisplayFormat::Years).makeReadOnly(),
                    numericEditor(kAlap, QStringLiteral("Képzési idő fele:"), DisplayFormat::Years).makeReadOnly(),
                    textEditor(QStringLiteral("EVFOLYNEV"), QStringLiteral("Évfolyam:")).makeReadOnly(),
                    persons(QStringLiteral("OSSZLETSZ"), QStringLiteral("Képzési idő felében résztvevő tanulószerződéses tanuló létszáma:")),
                    persons(QStringLiteral("NEMELFLETSZ"), QStringLiteral("- ebből támogatásra nem jogosult:"))},
        // The groups of the date's half-years: an odd last digit at the first date, an even
        // one at the second.
        .lookups = {LookupSource{.name = groups,
                                 .sql = QStringLiteral("select O.*, SZ.KEPZIDO, SZ.ALAPKEPZIDO, (select NEV from FT_KODOK where "
                                                       "ID=O.FT_EVFOLY_ID) as EVFOLYNEV from FT_OKTCSOP O join FT_OKTSZAKM SZ on "
                                                       "SZ.INTEZM_ID=O.INTEZM_ID and SZ.OKJ_ID=O.OKJ_ID where O.INTEZM_ID=:IntId and "
                                                       "O.FT_EVFOLY_ID%10%2=:Felev order by O.NEV"),
                                 .listFields = {QStringLiteral("NEV"), QStringLiteral("EVFOLYNEV")},
                                 .parameters = {{QStringLiteral("Felev"), period % 2}}}},
        .defaults = {{QStringLiteral("IDOSZAK"), period}},
        .rules = {calculationStep([groups](FormRecord &r) {
            // Keyed on the group lookup's ID against FT_OKTCSOP_ID, and copies the time, the half
            // and the school year's name.
            showChoice(r, groups, QStringLiteral("ID"), kGroup, {kKepzido, kAlap, QStringLiteral("EVFOLYNEV")});
        })},
        .validations = {checkRecord([](FormRecord &r) -> Status {
            // Equal counts pass. Example: 10 in all with 12 not entitled is refused, with the
            // focus on the total.
            if (r.integer(QStringLiteral("OSSZLETSZ")) < r.integer(QStringLiteral("NEMELFLETSZ")))
                return r.refuse(QStringLiteral("Az összes létszám nem lehet kisebb, mint a 2007.09.01 utáni szerződéses létszám!"),
                                QStringLiteral("OSSZLETSZ"));
            return Status::ok();
        })},
        .fieldTypes = {{QStringLiteral("OKTCSOPNEV"), db::FieldType::Text},
                       {QStringLiteral("EVFOLYNEV"), db::FieldType::Text},
                       {kKepzido, db::FieldType::Float},
                       {kAlap, db::FieldType::Float}},
        .parameters = {{QStringLiteral("Idoszak"), period}},
    };
}

// The period is kept for period(); the declaration has already taken it into its filter, default
// and group choice.
S3Letsz::S3Letsz(int period, const QString &caption, db::Database &database, const Session &session, UserDialogs &dialogs,
                 QObject *parent)
    : DataEntryController(declare(period, captionOf(caption)), database, session, dialogs, parent), m_period(period)
{
}

} // namespace zorvat::p3
