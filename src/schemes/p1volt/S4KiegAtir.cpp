/*
 * Declares the window for supplementary-training redirections by partner, and the sum that decides
 * whether it may open. declare() builds both the grid columns and the editors from the kCosts
 * table. A calculation step keeps OSSZESKTG equal to the sum of the cost fields, and checkSave
 * refuses a save that lacks the direction, a take-over basis, a cost or a headcount. opened()
 * reads the redirection line total before the base class opens the data, and keeps it for
 * linesTotal().
 */
#include "S4KiegAtir.h"

#include "P1VoltLineValues.h"
#include "STanuloLetsz.h"

#include <core/Formats.h>
#include <db/Database.h>
#include <forms/FormRecord.h>

#include <cmath>

namespace zorvat::p1volt {

using namespace forms;
using formats::DisplayFormat;

namespace {

const QString kDirection = QStringLiteral("KAPCSKOD");
const QString kTotal = QStringLiteral("OSSZESKTG");
const QString kHeadcount = QStringLiteral("LETSZAM");

// field is the column name, label the editor caption, and column the short grid header. All three
// are Latin-1 or UTF-8 literals converted where they are used.
struct Cost {
    const char *field;
    const char *label;
    const char *column;
};
// The order of this array sets both the column order and the editor order, and its first entry
// gets the section heading. The total loops over the same array, so a cost added here is summed
// automatically.
const Cost kCosts[] = {
    {"OKTATOKTG", "Oktatók bére és járuléka", "Oktató"},
    {"BEVALLKTG", "A bevallás 5.4 sora szerinti költségek", "Bevallás"},
    {"SZINTVKTG", "Szintvizsga megszervezése", "Szintvizsga"},
    {"ORVOSIKTG", "Felelősségbizt., orvosi vizsg.-ra", "Orvosi"},
    {"TANMKTG", "Tanműhely költségére", "Tanműhely"},
    {"ANYAGKTG", "Anyag költségre", "Anyag"},
    {"EGYEBKTG", "Fel nem sorolt egyéb", "Egyéb"},
};

// The checks run in order and stop at the first refusal, which also names the field that gets the
// focus.
Status checkSave(FormRecord &r)
{
    // A value of 0 means no direction was chosen, since the tblKAPCSKOD lookup has only IDs 1 and
    // 2.
    if (r.integer(kDirection) == 0)
        return r.refuse(QString::fromUtf8("Az átirányítási kapcsolatot meg kell adnia!"), kDirection);
    // Direction 1 is "Átvétel" in the tblKAPCSKOD lookup. Only a take-over needs the database
    // check.
    if (r.integer(kDirection) == 1) {
        // qryAtirLetsz: the supplementary trainees of the group headcounts (an empty period
        // counts as 0, so that a row with one empty period still counts).
        DataEntryController &w = r.controller();
        auto redirected = w.database().scalar(
            QStringLiteral("select sum(coalesce(KIEGKEPZ0, 0)+coalesce(KIEGKEPZ1, 0)+coalesce(KIEGKEPZ2, 0)) from EBTANULOLETSZ2 where INTEZM_ID=:IntID"),
            {{QStringLiteral("IntID"), w.institutionId()}});
        // A failed query is returned as its own status instead of as a refusal.
        if (!redirected)
            return redirected.status();
        if (redirected->toDouble() == 0)
            return r.refuse(QString::fromUtf8("Az átirányítási kapcsolatot meg lehet Átvétel, mert nincs kieg. átir. létszám!"),
                            kDirection);
    }
    // The total is rounded before the test, so a total of 0.4 rounds to 0 and is refused. The
    // focus goes to the first cost field, OKTATOKTG.
    if (std::llround(r.number(kTotal)) == 0)
        return r.refuse(QString::fromUtf8("Legalább egy költség mezőt ki kell töltenie!"), QString::fromLatin1(kCosts[0].field));
    if (r.integer(kHeadcount) == 0)
        return r.refuse(QString::fromUtf8("A létszámot kötelező kitölteni!"), kHeadcount);
    return Status::ok();
}

DataEntryDeclaration declare(forms::WindowOpener &opener)
{
    QList<GridColumn> columns{{QStringLiteral("KAPCSINTNEV"), QString::fromUtf8("Gazd. szervezet")},
                              {kHeadcount, QString::fromUtf8("Létszám"), DisplayFormat::Whole}};
    QList<Editor> editors{
        lookupEditor(QStringLiteral("KAPCSINTEZM_ID"), QString::fromUtf8("Gazd. szervezet:"), partnerLookup().name),
        lookupEditor(kDirection, QString::fromUtf8("Kiegészítő gyak. képzésre történt átirányítási kapcsolat:"),
                     QStringLiteral("tblKAPCSKOD")),
    };
    for (const Cost &c : kCosts) {
        columns << GridColumn{QString::fromLatin1(c.field), QString::fromUtf8(c.column), DisplayFormat::Whole};
        Editor e = numericEditor(QString::fromLatin1(c.field), QString::fromUtf8(c.label), DisplayFormat::Forint, ranges::amountOrZero);
        // The element's address picks out the first array entry without a counter.
        if (&c == &kCosts[0])
            e = e.withHeading(QString::fromUtf8("Átvett/átadott öszeg:"));
        editors << e;
    }
    columns << GridColumn{kTotal, QString::fromUtf8("Összesen"), DisplayFormat::Whole};
    // The total is read-only because the calculation step writes it. It comes after the seven
    // costs and before the headcount and the note.
    editors << numericEditor(kTotal, QString::fromUtf8("Mindösszesen:"), DisplayFormat::Forint).makeReadOnly()
            << numericEditor(kHeadcount, QString::fromUtf8("Átirányítással érintett létszám:"), DisplayFormat::Persons,
                             ranges::amountOrZero)
            << memoEditor(QStringLiteral("ELTERESOKA"), QString::fromUtf8("Ellenőrzéskori eltérések (javítások) magyarázata:"));
    // The tblKAPCSKOD lookup is a literal two-row select, and the editor saves the chosen ID into
    // KAPCSKOD.
    return DataEntryDeclaration{
        .caption = QString::fromUtf8("Kiegészítő gyakorlati képzésre átirányítottak gazdálkodó szervezetenként"),
        .sql = QStringLiteral("select *, (select NEV from KAPCSINTEZM where ID=KAPCSINTEZM_ID) as KAPCSINTNEV from KIEGATIR "
                              "where INTEZM_ID=:IntId order by KAPCSINTNEV"),
        .updateTable = QStringLiteral("KIEGATIR"),
        .orderFields = {QStringLiteral("KAPCSINTEZM_ID")},
        .columns = columns,
        .editors = editors,
        .lookups = {partnerLookup(),
                    // The radio group's two directions.
                    LookupSource{.name = QStringLiteral("tblKAPCSKOD"),
                                 .sql = QString::fromUtf8("select 1 as ID, 'Átvétel' as NEV union all select 2, 'Átadás'")}},
        .rules = {calculationStep([](FormRecord &r) {
            // For example, OKTATOKTG 1000 and ANYAGKTG 500 with the rest 0 give OSSZESKTG 1500.
            // The sum is recalculated whole each time and never added to the old value.
            double total = 0;
            for (const Cost &c : kCosts)
                total += r.number(QString::fromLatin1(c.field));
            r.setValue(kTotal, total);
        })},
        .validations = {checkRecord(checkSave)},
        .actions = {partnersAction(opener)},
        .fieldTypes = {{QStringLiteral("KAPCSINTNEV"), db::FieldType::Text}},
    };
}

} // namespace

Result<double> redirectionLinesTotal(db::Database &database, int institutionId)
{
    // Returns the error when reading the lines fails. Otherwise it adds the first and second
    // values returned for the two labels.
    auto lines = linesToInspect(database, institutionId, {QStringLiteral("3."), QStringLiteral("12.")});
    if (!lines)
        return lines.error();
    return lines->at(0) + lines->at(1);
}

S4KiegAtir::S4KiegAtir(db::Database &database, const Session &session, UserDialogs &dialogs, forms::WindowOpener &opener,
                       QObject *parent)
    : DataEntryController(declare(opener), database, session, dialogs, parent)
{
}

Status S4KiegAtir::opened()
{
    // A failure here keeps the window from opening, because the base opened() is never reached.
    auto total = redirectionLinesTotal(database(), institutionId());
    if (!total)
        return total.status();
    m_linesTotal = *total;
    return DataEntryController::opened();
}

} // namespace zorvat::p1volt
