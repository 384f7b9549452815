/*
 * Edits the address fields of the current institution's DT_BERHELY rows and carries a corrected
 * address over to the DT_AVB rows that point at the site. The declaration turns on autoEdit and
 * hides the navigator. Its Módosít action is enabled only while a row is being edited and calls
 * modify(), which asks for confirmation, runs the asset update through postInTransaction and
 * closes the window with true on success. Mégsem closes it with false.
 */
#include "SBHValt.h"

#include <db/Database.h>

namespace zorvat::p1 {

using namespace forms;

const QString SBHValt::modifyButton = QStringLiteral("btnModosit");
const QString SBHValt::cancelButton = QStringLiteral("btnMegsem");

SBHValt::SBHValt(db::Database &database, const Session &session, UserDialogs &dialogs, QObject *parent)
    : DataEntryController(declare(), database, session, dialogs, parent)
{
}

DataEntryDeclaration SBHValt::declare()
{
    const QString page = QStringLiteral("Módosított helyszín");
    Action modify;
    modify.name = modifyButton;
    modify.caption = QStringLiteral("Módosít");
    modify.enabledWhen = editing();
    // The cast holds because declare() is private and is passed only to this class's constructor,
    // so the window running this action is an SBHValt.
    modify.run = [](DataEntryController &window) { return static_cast<SBHValt &>(window).modify(); };
    Action cancel;
    cancel.name = cancelButton;
    cancel.caption = QStringLiteral("Mégsem");
    cancel.run = [](DataEntryController &window) {
        window.closeWindow(false);
        return Status::ok();
    };
    return DataEntryDeclaration{
        .caption = QStringLiteral("Beruházási helyszín megváltoztatás (adott BH és az összes odarendelt eszköz)"),
        .sql = QStringLiteral("select * from DT_BERHELY where INTEZM_ID=:IntID order by ID"),
        .updateTable = QStringLiteral("DT_BERHELY"),
        .insertAllowed = false,
        .deleteAllowed = false,
        .columns = {{QStringLiteral("IRSZ"), QStringLiteral("Irsz.")},
                    {QStringLiteral("VAROS"), QStringLiteral("Város")},
                    {QStringLiteral("CIM"), QStringLiteral("Cím")},
                    {QStringLiteral("SORSZAM"), QStringLiteral("SSz.")}},
        .editors = {textEditor(QStringLiteral("IRSZ"), QStringLiteral("Irányítószám:")).onPage(page),
                    textEditor(QStringLiteral("VAROS"), QStringLiteral("Város:")).onPage(page),
                    textEditor(QStringLiteral("CIM"), QStringLiteral("Cím:")).onPage(page)},
        .actions = {modify, cancel},
        .showNavigator = false,
        .autoEdit = true,
    };
}

Status SBHValt::modify()
{
    // Covers a run of the action while no row is edited: nothing is written and the result is ok.
    if (!isEditing())
        return Status::ok();
    if (dialogs().ask(QStringLiteral("Biztos, hogy módosítja a helyszínt és átvezeti az összes kapcsolódó eszközön?"),
                      QuestionButtons::YesNo)
        != Answer::Yes)
        return Status::ok();
    // The new address is taken from the edited row's current values, and ID names the site whose
    // assets follow it.
    const QVariantMap site{{QStringLiteral("Irsz"), value(QStringLiteral("IRSZ"))},
                           {QStringLiteral("Varos"), value(QStringLiteral("VAROS"))},
                           {QStringLiteral("Cim"), value(QStringLiteral("CIM"))},
                           {QStringLiteral("BHID"), value(QStringLiteral("ID"))},
                           {QStringLiteral("IntID"), institutionId()}};
    // Every asset of the site moves with it, including those that stood elsewhere.
    Status s = postInTransaction({}, [&] {
        // Matching on INTEZM_ID as well as DT_BERHELY_ID keeps other institutions' assets out of
        // the update.
        return database().execute(QStringLiteral("update DT_AVB set BHIRSZ=:Irsz, BHVAROS=:Varos, BHCIM=:Cim "
                                                 "where INTEZM_ID=:IntID and DT_BERHELY_ID=:BHID"),
                                  site);
    });
    // On failure the window stays open and the status goes back to the action, so the user can try
    // again or cancel.
    if (!s)
        return s;
    closeWindow(true);
    return Status::ok();
}

} // namespace zorvat::p1
