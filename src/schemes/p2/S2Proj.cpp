/*
 * Declares the development goals window from the contract flags and, on close, brings the
 * settlement lines in line with the goals. The constructor keeps a copy of the mode because closed
 * needs it after the declaration is built. With a given goal, the area editor is disabled and two
 * hooks block new and deleted rows, leaving only the dates editable.
 */
#include "S2Proj.h"

#include "P2SettlementLines.h"

namespace zorvat::p2 {

using namespace forms;

namespace {

// A goal is given for MIN31 or MOB2; areaFilter reaches MOB2 only through its final fallback.
bool givenGoal(const ContractFlags &flags)
{
    return flags.isMIN31 || flags.isMOB2;
}

} // namespace

S2Proj::S2Proj(const P2Mode &mode, db::Database &database, const Session &session, UserDialogs &dialogs, QObject *parent)
    : DataEntryController(declare(mode, session.flags), database, session, dialogs, parent), m_mode(mode)
{
}

// For example, a contract with both SZFP2 and OTV2 is offered A1, A2 and A3.
QString S2Proj::areaFilter(const ContractFlags &flags)
{
    // The first rule that holds wins.
    if (flags.isSZFP2)
        return QStringLiteral("ID='A1' or ID='A2' or ID='A3'");
    if (flags.isOTV2)
        return QStringLiteral("ID='OTV'");
    if (flags.isMIN31)
        return QStringLiteral("ID='MIN'");
    return QStringLiteral("ID='MOB'");
}

DataEntryDeclaration S2Proj::declare(const P2Mode &mode, const ContractFlags &flags)
{
    const QString areas = QStringLiteral("areas");
    const bool given = givenGoal(flags);
    DataEntryDeclaration d{
        .caption = QStringLiteral("Pályázott fejlesztési célok"),
        .sql = QStringLiteral("select * from %1 where INTEZM_ID=:IntId order by P2_FTER_ID").arg(mode.goalsTable()),
        .updateTable = mode.goalsTable(),
        .columns = {{QStringLiteral("P2_FTER_ID"), QStringLiteral("FT.")},
                    {QStringLiteral("KEZDDAT"), QStringLiteral("Kezdet")},
                    {QStringLiteral("VEGDAT"), QStringLiteral("Vég")}},
        .editors = {lookupEditor(QStringLiteral("P2_FTER_ID"), QStringLiteral("Fejlesztési cél:"), areas),
                    dateEditor(QStringLiteral("KEZDDAT"), QStringLiteral("Projekt időszak:")),
                    dateEditor(QStringLiteral("VEGDAT"), QStringLiteral("Projekt időszak vége:"))},
        .lookups = {LookupSource{.name = areas,
                                 .sql = QStringLiteral("select * from P2_FTER where %1 order by ID").arg(areaFilter(flags)),
                                 .listFields = {QStringLiteral("ID"), QStringLiteral("NEV")}}},
        .rules = {DependentRule{.controls = {QStringLiteral("P2_FTER_ID")}, .enabledWhen = !given}},
        .validations = {refuseWhen(isEmpty(QStringLiteral("P2_FTER_ID")), QStringLiteral("A fejlesztési cél kitöltése kötelező!"),
                                   QStringLiteral("P2_FTER_ID"))},
    };
    if (given) {
        // Refuses an edit that starts in Insert state, so no new row can begin; editing an
        // existing row passes.
        d.hooks.editStarted = [](DataEntryController &window) -> Status {
            if (window.state() == db::DatasetState::Insert)
                return Error{QStringLiteral("MIN és MOB esetén nem vihet fel újat!")};
            return Status::ok();
        };
        // Refuses every delete for these contracts.
        d.hooks.beforeDelete = [](DataEntryController &) -> Status {
            return Error{QStringLiteral("MIN és MOB esetén nem törölhet!")};
        };
    }
    return d;
}

void S2Proj::closed()
{
    // The base close runs first, then the sync. Its result is kept for syncStatus(), and a failure
    // is also shown to the user but does not undo the close.
    DataEntryController::closed();
    m_syncStatus = syncSettlementLines(database(), m_mode, institutionId(), dialogs());
    if (!m_syncStatus)
        dialogs().showError(m_syncStatus.message());
}

} // namespace zorvat::p2
