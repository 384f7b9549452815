/*
 * Declares the findings window of one settlement line and sums that line's objected amounts. The
 * constructor binds the line to the EbevszovID parameter that the query filters on. declare makes
 * the line the default of new rows, so new findings stay in the filtered set. Dependent rules
 * enable or lock the reason, amount, document and note controls from GEPI, FELJEGYZES and the
 * record state, and a calculation step empties the document fields of a new note or generated row.
 * objectedTotal reads the same table outside the window.
 */
#include "S2Megall.h"

#include "P2DataModule.h"

#include <db/Database.h>

namespace zorvat::p2 {

using namespace forms;

S2Megall::S2Megall(const P2Mode &mode, int line, const QString &unit, db::Database &database, const Session &session,
                   UserDialogs &dialogs, QObject *parent)
    : DataEntryController(declare(mode, line, unit), database, session, dialogs, parent)
{
    // Gives the query's :EbevszovID the line passed in, so only that line's findings load.
    setParameter(QStringLiteral("EbevszovID"), line);
}

QString S2Megall::sql(const P2Mode &mode)
{
    // MEGALLSZOV brings the reason's name from P2_KODOK into the grid; a reason ID with no code
    // there gives null.
    return QStringLiteral("select *, (select NEV from P2_KODOK where ID=P2_MEGALLMOD_ID) as MEGALLSZOV from %1 "
                          "where INTEZM_ID=:IntID and P2_EBEVSZOV_ID=:EbevszovID order by ID")
        .arg(mode.findingsTable());
}

Result<double> S2Megall::objectedTotal(db::Database &database, const P2Mode &mode, int institutionId, int line)
{
    // coalesce makes a line without findings give 0, not null.
    auto total = database.scalar(QStringLiteral("select coalesce(sum(KIFOGOSSZEG), 0) from %1 "
                                                "where INTEZM_ID=:IntID and P2_EBEVSZOV_ID=:Line")
                                     .arg(mode.findingsTable()),
                                 {{QStringLiteral("IntID"), institutionId}, {QStringLiteral("Line"), line}});
    // A failed query passes its error on instead of a total.
    if (!total)
        return total.error();
    return total->toDouble();
}

DataEntryDeclaration S2Megall::declare(const P2Mode &mode, int line, const QString &unit)
{
    const QString reasons = QStringLiteral("reasons");
    // The whole-number format is used only for the grid columns; the amount editors use Forint.
    const std::optional<formats::DisplayFormat> whole = formats::DisplayFormat::Whole;
    // While inserting, a note or a generated finding has no document number or value.
    DependentRule clearDocument = calculationStep([](FormRecord &r) {
        // The step clears only while the record is still being inserted, so saved notes and
        // generated rows keep their document fields.
        if (r.state() == db::DatasetState::Insert && (r.isTrue(QStringLiteral("FELJEGYZES")) || r.isTrue(QStringLiteral("GEPI")))) {
            r.clear(QStringLiteral("BIZSZAM"));
            r.clear(QStringLiteral("BIZOSSZEG"));
        }
    });
    // GEPI locks the reason and the objected amount, and either GEPI or FELJEGYZES locks the
    // document number and value. FELJEGYZES itself can be set only in Insert state. A row is
    // refused when isEmpty holds for KIFOGOSSZEG. DSPFORMAT returns the captured unit for every
    // row, and both amount editors take their unit from it.
    return DataEntryDeclaration{
        .caption = QStringLiteral("Kapcsolódó megállapítás részletezése"),
        .sql = sql(mode),
        .updateTable = mode.findingsTable(),
        .columns = {{QStringLiteral("SORSZAM"), QStringLiteral("SSz.")},
                    {QStringLiteral("MEGALLSZOV"), QStringLiteral("Megállapítás oka")},
                    {QStringLiteral("BIZSZAM"), QStringLiteral("Bizonylatszám")},
                    {QStringLiteral("BIZOSSZEG"), QStringLiteral("Biz. érték"), whole},
                    {QStringLiteral("KIFOGOSSZEG"), QStringLiteral("Kifogásolt"), whole}},
        .editors = {lookupEditor(QStringLiteral("P2_MEGALLMOD_ID"), QStringLiteral("Ok:"), reasons),
                    textEditor(QStringLiteral("BIZSZAM"), QStringLiteral("Bizonylat:")),
                    numericEditor(QStringLiteral("BIZOSSZEG"), QStringLiteral("Érték:"), formats::DisplayFormat::Forint)
                        .withUnitFrom(QStringLiteral("DSPFORMAT")),
                    numericEditor(QStringLiteral("KIFOGOSSZEG"), QStringLiteral("Ebből kifogásolt:"), formats::DisplayFormat::Forint)
                        .withUnitFrom(QStringLiteral("DSPFORMAT")),
                    memoEditor(QStringLiteral("ELTERESOKA"), QStringLiteral("Indoklás:")),
                    checkEditor(QStringLiteral("FELJEGYZES"), QStringLiteral("Feljegyzés?"))},
        .lookups = {LookupSource{.name = reasons, .sql = P2DataModule::codeListSql(QStringLiteral("P2_KODOK"), 1)}},
        .defaults = {{QStringLiteral("P2_EBEVSZOV_ID"), line}},
        .rules = {DependentRule{.controls = {QStringLiteral("P2_MEGALLMOD_ID"), QStringLiteral("KIFOGOSSZEG")},
                                .enabledWhen = isFalse(QStringLiteral("GEPI"))},
                  DependentRule{.controls = {QStringLiteral("BIZSZAM"), QStringLiteral("BIZOSSZEG")},
                                .enabledWhen = isFalse(QStringLiteral("GEPI")) && isFalse(QStringLiteral("FELJEGYZES"))},
                  clearDocument,
                  DependentRule{.controls = {QStringLiteral("FELJEGYZES")},
                                .enabledWhen = [](const FormRecord &r) { return r.state() == db::DatasetState::Insert; }}},
        .validations = {refuseWhen(isEmpty(QStringLiteral("KIFOGOSSZEG")), QStringLiteral("A kifogásolt összeg nem lehet 0-a!"),
                                   QStringLiteral("KIFOGOSSZEG"))},
        .calculatedFields = {CalculatedField{QStringLiteral("DSPFORMAT"), db::FieldType::Text,
                                             [unit](const db::DatasetRow &) { return QVariant(unit); }}},
        .kind = WindowKind::Findings,
    };
}

} // namespace zorvat::p2
