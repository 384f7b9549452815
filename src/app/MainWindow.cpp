/*
 * Implements the main window and the session flow it drives. The constructor builds the labels and
 * builds the menu bar from mainMenuTree. It also registers every command handler in m_commands
 * under its command string. Each action calls runCommand with its command, tag and caption.
 * refreshCommandStates enables actions according to registration, the user's right and the current
 * selection. After the first show the window runs the login. Choosing an institution first
 * withdraws the scheme menus and closes the modules, then opens the modules the selection asks for
 * and applies the selection to the labels and menus.
 */
#include "MainWindow.h"

#include "InstitutionListWindow.h"
#include "LoginDialog.h"
#include "MasterDataDialog.h"
#include "NewPasswordDialog.h"
#include "ReportCommands.h"
#include "UsersWindow.h"

#include <core/Version.h>
#include <db/GlobalData.h>
#include <session/LoginController.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>
#include <new>

namespace zorvat::app {

namespace {
// The same text serves as the tooltip of unregistered actions and as the message runCommand shows
// for them.
const QString notYetAvailable = QStringLiteral("Ez a funkció még nem érhető el.");
}

MainWindow::MainWindow(db::GlobalData &global, SchemeModules &modules, QWidget *parent)
    : QMainWindow(parent), m_global(global), m_modules(modules)
{
    setWindowTitle(QApplication::applicationName());
    resize(960, 640);
    buildLabels();
    // A recalculation of the Program #1 amounts or of a Program #2 support due is followed
    // by every copy of the row.
    if (m_modules.program1)
        m_modules.program1->setAfterRecalculation([this] { return rereadInstitutionRows(m_environment); });
    if (m_modules.program2)
        m_modules.program2->setAfterRecalculation([this] { return rereadInstitutionRows(m_environment); });
    registerSharedCommands();
    buildMenus();
}

MainWindow::~MainWindow()
{
    if (m_modules.program1)
        m_modules.program1->setAfterRecalculation({});
    if (m_modules.program2)
        m_modules.program2->setAfterRecalculation({});
    // In each module, closeIntezm runs before closeForInstitution, the same order
    // selectInstitution uses.
    for (db::SchemeDataModule *module : m_modules.all()) {
        if (!module)
            continue;
        module->closeIntezm();
        module->closeForInstitution();
    }
    m_global.closeUserTables();
}

// Any database name other than ZRV2011 is put in front of the version and makes the label red. For
// example, "TEST" with version "v" gives "TEST v " and warn true, while ZRV2011 gives "v " and
// warn false. The warn pointer may be null.
QString MainWindow::versionLabelText(const QString &versionText, const QString &databaseName, bool *warn)
{
    const bool other = databaseName != QLatin1String("ZRV2011");
    if (warn)
        *warn = other;
    return other ? databaseName + QLatin1Char(' ') + versionText + QLatin1Char(' ') : versionText + QLatin1Char(' ');
}

void MainWindow::buildLabels()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(16, 8, 16, 8);
    // Empty labels act as vertical spacers. The stretch factor of 1 on the institution label gives
    // it all the spare height.
    layout->addWidget(new QLabel(QString(), central));
    m_lbFeladat = new QLabel(central);
    m_lbFeladat->setObjectName(QStringLiteral("lbFeladat"));
    m_lbFeladat->setWordWrap(true);
    layout->addWidget(m_lbFeladat);

    m_lbIntezmeny = new QLabel(central);
    m_lbIntezmeny->setObjectName(QStringLiteral("lbIntezmeny"));
    m_lbIntezmeny->setAlignment(Qt::AlignCenter);
    m_lbIntezmeny->setWordWrap(true);
    QFont big = m_lbIntezmeny->font();
    big.setPointSize(22);
    big.setBold(true);
    m_lbIntezmeny->setFont(big);
    m_lbIntezmeny->setStyleSheet(QStringLiteral("color: navy;"));
    layout->addWidget(m_lbIntezmeny, 1);

    layout->addWidget(new QLabel(QString(), central));
    bool warn = false;
    m_lbVersion = new QLabel(versionLabelText(m_global.session().versionText, m_global.database().config().databaseName, &warn), central);
    m_lbVersion->setObjectName(QStringLiteral("lbVersion"));
    m_lbVersion->setAlignment(Qt::AlignRight);
    QFont bold = m_lbVersion->font();
    bold.setBold(true);
    m_lbVersion->setFont(bold);
    if (warn)
        m_lbVersion->setStyleSheet(QStringLiteral("color: red;"));
    layout->addWidget(m_lbVersion);

    m_lbFelhaszn = new QLabel(central);
    m_lbFelhaszn->setObjectName(QStringLiteral("lbFelhaszn"));
    m_lbFelhaszn->setFont(bold);
    layout->addWidget(m_lbFelhaszn);
    setCentralWidget(central);
}

void MainWindow::buildMenus()
{
    // A top-level entry without children becomes an action on the menu bar itself.
    // addItem(nullptr, ...) parents that action to the window.
    for (const MenuItem &top : mainMenuTree()) {
        if (top.children.isEmpty()) {
            QAction *action = addItem(nullptr, top);
            menuBar()->addAction(action);
            continue;
        }
        QMenu *menu = menuBar()->addMenu(top.caption);
        menu->setToolTipsVisible(true);
        // Named menus are stored in m_namedMenus so that setSchemeMenu can retitle, show and hide
        // them later.
        if (!top.name.isEmpty()) {
            m_namedMenus.insert(top.name, menu);
            menu->menuAction()->setObjectName(top.name);
        }
        if (top.hidden) {
            menu->menuAction()->setVisible(false);
            menu->menuAction()->setEnabled(false);
        }
        addItems(menu, top.children);
    }
    // This runs before login, so m_loginDone is false and the users item starts disabled.
    refreshCommandStates();
}

void MainWindow::addItems(QMenu *menu, const QList<MenuItem> &items)
{
    for (const MenuItem &item : items) {
        // Hidden entries are never created here, so nothing can show them later. A hidden
        // top-level menu, by contrast, only has its action hidden.
        if (item.hidden)
            continue;
        if (item.separator) {
            menu->addSeparator();
        } else if (!item.children.isEmpty()) {
            QMenu *sub = menu->addMenu(item.caption);
            sub->setToolTipsVisible(true);
            addItems(sub, item.children);
        } else {
            menu->addAction(addItem(menu, item));
        }
    }
}

QAction *MainWindow::addItem(QMenu *menu, const MenuItem &item)
{
    auto *action = new QAction(item.caption, menu ? static_cast<QObject *>(menu) : static_cast<QObject *>(this));
    if (!item.name.isEmpty()) {
        action->setObjectName(item.name);
        m_namedActions.insert(item.name, action);
    }
    // Only the quit item gets a keyboard shortcut.
    if (item.command == commands::quit)
        action->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
    if (!item.command.isEmpty()) {
        // The item is captured by value, so the action does not depend on the tree returned by
        // mainMenuTree(). Ampersand mnemonic markers are stripped before the caption reaches the
        // command.
        connect(action, &QAction::triggered, this, [this, item] {
            QString caption = item.caption;
            runCommand(item.command, item.tag, caption.remove(QLatin1Char('&')));
        });
        // Only actions with a command are tracked; refreshCommandStates and actionFor iterate this
        // list.
        m_commandActions << qMakePair(action, item);
    }
    return action;
}

// This is a linear search returning the first action whose command and tag both match, or nullptr.
// When two items share a command and tag, the one built first wins.
QAction *MainWindow::actionFor(const QString &command, int tag) const
{
    for (const auto &[action, item] : m_commandActions)
        if (item.command == command && item.tag == tag)
            return action;
    return nullptr;
}

void MainWindow::refreshCommandStates()
{
    for (const auto &[action, item] : m_commandActions) {
        // The baseline rule: an action is enabled exactly when its command is registered.
        const bool available = m_commands.has(item.command);
        action->setEnabled(available);
        action->setToolTip(available ? QString() : notYetAvailable);
    }
    // Supervisor-only and selection-dependent items.
    if (QAction *users = m_namedActions.value(menus::users))
        users->setEnabled(m_commands.has(commands::users) && m_loginDone && (m_global.session().user.right % 2) == 1);
    // setIf can only switch an action off, because it ANDs with the current state. An unregistered
    // command therefore stays disabled even when the selection allows it.
    const auto setIf = [this](const QString &command, int tag, bool enabled) {
        if (QAction *a = actionFor(command, tag))
            a->setEnabled(a->isEnabled() && enabled);
    };
    // Tag 1 picks the mode-1 Program #2 items, leaving the mode-2 copies alone.
    setIf(commands::p2Notes, 1, m_selection.program2NotesEnabled);
    for (const QString &c : {commands::p2AccreditedPartners, commands::p2AccreditedProgrammes, commands::p2Participants,
                             commands::p2Subjects, commands::p2Languages})
        setIf(c, 1, m_selection.program2AccreditedItemsEnabled);
}

void MainWindow::runCommand(const QString &command, int tag, const QString &caption)
{
    // Actions are disabled for unregistered commands, so this guard covers calls that reach
    // runCommand anyway.
    if (!m_commands.has(command)) {
        m_global.dialogs().showInformation(notYetAvailable);
        return;
    }
    // Whatever goes wrong inside a command (memory running out on a huge document, say)
    // ends in an error box, and the program goes on.
    try {
        // The handler gets the window as its parent, the item's tag and the cleaned caption.
        m_commands.run(command, CommandContext{this, tag, caption});
    } catch (const std::bad_alloc &) {
        m_global.dialogs().showError(QStringLiteral("Nincs elég memória a művelethez."));
    } catch (const std::exception &e) {
        m_global.dialogs().showError(QStringLiteral("Váratlan hiba: %1").arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        m_global.dialogs().showError(QStringLiteral("Váratlan hiba."));
    }
}

void MainWindow::registerSharedCommands()
{
    // The shared commands go straight to window methods. The register* calls that follow add the
    // scheme and report commands, all sharing m_environment.
    m_commands.add(commands::selectInstitution, [this](const CommandContext &) { openInstitutionList(); });
    m_commands.add(commands::masterData, [this](const CommandContext &) { openMasterData(); });
    m_commands.add(commands::users, [this](const CommandContext &) { openUsers(); });
    m_commands.add(commands::about, [this](const CommandContext &) { showAbout(); });
    m_commands.add(commands::quit, [this](const CommandContext &) { close(); });
    registerP1StatementCommands(m_commands, m_environment);
    registerP1AssetCommands(m_commands, m_environment);
    registerP1HeadcountCommands(m_commands, m_environment);
    registerP2Commands(m_commands, m_environment);
    registerP2NoteCommands(m_commands, m_environment);
    registerP1VoltCommands(m_commands, m_environment);
    registerP1VoltStatementCommands(m_commands, m_environment);
    registerP1VoltDocumentCommands(m_commands, m_environment);
    registerP3Commands(m_commands, m_environment);
    registerP3DocCommands(m_commands, m_environment);
    registerP2StatementCommands(m_commands, m_environment);
    registerP3StatementCommands(m_commands, m_environment);
    registerServiceCommands(m_commands, m_environment);
    registerReportCommands(m_commands, m_environment);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The login runs only on the first show; later shows, such as after restoring the window, skip
    // it.
    if (m_activatedOnce)
        return;
    m_activatedOnce = true;
    // The login runs once the window is on screen.
    QTimer::singleShot(0, this, [this] {
        // No connection or a failed login closes the main window.
        if (!m_global.isConnected() || !runLogin()) {
            close();
            return;
        }
        applyLogin();
    });
}

bool MainWindow::runLogin()
{
    // The controller is local, so it and both dialogs that use it end with this call.
    session::LoginController controller(m_global.database(), m_global.session());
    if (Status s = controller.open(); !s) {
        m_global.dialogs().showError(s.message());
        return false;
    }
    LoginDialog dialog(controller, this);
    bool accepted = dialog.exec() == QDialog::Accepted;
    // LoginDialog also accepts NewPasswordRequired. The login then succeeds only if the
    // new-password dialog is accepted and the controller no longer asks for a password.
    if (accepted && controller.needsNewPassword()) {
        // A user without a password gets in only after setting one.
        NewPasswordDialog newPassword(controller, m_global.dialogs(), this);
        accepted = newPassword.exec() == QDialog::Accepted && !controller.needsNewPassword();
    }
    // A failed upgrade is shown as an error, but the login still counts as accepted.
    if (accepted && !controller.upgradeStatus())
        m_global.dialogs().showError(controller.upgradeStatus().message());
    // A positive user id is also required, so an accepted dialog without a logged-in user fails
    // too.
    return accepted && m_global.session().user.id > 0;
}

void MainWindow::applyLogin()
{
    // m_loginDone is set first, so the refreshCommandStates at the end can enable the users item.
    m_loginDone = true;
    if (m_global.session().showLast)
        reselectLastInstitution();
    if (Status s = m_global.locateCurrentUser(); !s)
        m_global.dialogs().showError(s.message());
    // A closed table yields an empty part; a closed user table, for example, gives " (firm)".
    const QString user = m_global.tblFelhaszn().isOpen() ? m_global.tblFelhaszn().value(QStringLiteral("NEV")).toString() : QString();
    const QString firm = m_global.tblCeg().isOpen() ? m_global.tblCeg().value(QStringLiteral("NEV")).toString() : QString();
    m_lbFelhaszn->setText(user + QStringLiteral(" (") + firm + QLatin1Char(')'));
    refreshCommandStates();
}

void MainWindow::reselectLastInstitution()
{
    Session &session = m_global.session();
    // A negative id means no institution was stored, so nothing is restored.
    if (session.institutionId < 0)
        return;
    auto selection = session::reselectInstitution(m_global.database(), m_global.folder(), session.institutionId,
                                                  session.formerSchemes);
    // When the stored institution cannot be restored, the session forgets it and all scheme menus
    // are withdrawn.
    if (!selection || selection->institutionId < 0) {
        session.institutionId = -1;
        applySelection(session::InstitutionSelection::none());
        return;
    }
    // The empty name makes selectInstitution read the name from the positioned institution row.
    selectInstitution(selection->institutionId, QString()); // name comes from the row
}

void MainWindow::selectInstitution(int institutionId, const QString &name)
{
    Session &session = m_global.session();
    // Every scheme menu is withdrawn and every scheme module closed first, so that a
    // failure below leaves no institution selected rather than the previous one's menus.
    applySelection(session::InstitutionSelection::none());
    for (db::SchemeDataModule *module : m_modules.all()) {
        module->closeIntezm();
        module->closeForInstitution();
    }
    // Flags are cleared before the attempt. The failed lambda also resets the session's
    // institution to -1, so an early return leaves nothing selected.
    session.flags = {};
    const auto failed = [&](const QString &message) {
        session.setInstitution(-1);
        m_global.dialogs().showError(message);
    };
    session.setInstitution(institutionId);
    if (Status s = m_global.positionIntezm(); !s)
        return failed(s.message());
    // A name passed in, for example from the list window, is used as is; otherwise the positioned
    // row supplies it.
    const QString institutionName = name.isEmpty() ? m_global.tblIntezm().value(QStringLiteral("NEV")).toString() : name;
    auto selection = session::selectInstitution(m_global.database(), m_global.folder(), institutionId, institutionName,
                                                 session.formerSchemes);
    if (!selection)
        return failed(selection.message());
    session.flags = selection->flags;
    session.picturesDir = selection->picturesDir;
    session.documentsDir = selection->documentsDir;
    if (selection->createDocumentsDir)
        QDir().mkpath(selection->documentsDir);

    // The modules open in this fixed order. A failing module shows its error, and the loop goes on
    // with the next one.
    const std::pair<bool, db::SchemeDataModule *> toOpen[] = {
        {selection->openProgram1Volt, m_modules.program1Volt.get()},
        {selection->openProgram2, m_modules.program2.get()},
        {selection->openProgram3, m_modules.program3.get()},
        {selection->openProgram1, m_modules.program1.get()}};
    for (const auto &[open, module] : toOpen) {
        if (!open)
            continue;
        // openForInstitution runs only after reopenIntezm succeeded for the same module.
        Status s = module->reopenIntezm(institutionId);
        if (s)
            s = module->openForInstitution(institutionId);
        if (!s)
            m_global.dialogs().showError(s.message());
    }
    // The selection is applied even when some modules failed to open.
    applySelection(*selection);
}

void MainWindow::applySelection(const session::InstitutionSelection &selection)
{
    // The stored selection is later read by refreshCommandStates and openMasterData.
    m_selection = selection;
    // A negative id clears the institution label whatever the selection's label holds.
    m_lbIntezmeny->setText(selection.institutionId < 0 ? QString() : selection.institutionLabel);
    m_lbFeladat->setText(selection.taskText);
    setSchemeMenu(menus::program1, selection.program1);
    setSchemeMenu(menus::program21, selection.program2);
    setSchemeMenu(menus::program22, selection.program23);
    setSchemeMenu(menus::program3, selection.program3);
    setSchemeMenu(menus::program1Volt, selection.program1Volt);
    refreshCommandStates();
}

void MainWindow::setSchemeMenu(const QString &name, const session::SchemeMenu &state)
{
    // An unknown name is ignored. Otherwise the selection dictates the caption, visibility and
    // enabled state.
    QMenu *menu = m_namedMenus.value(name);
    if (!menu)
        return;
    menu->menuAction()->setText(state.caption);
    menu->menuAction()->setVisible(state.visible);
    menu->menuAction()->setEnabled(state.enabled);
}

void MainWindow::openInstitutionList()
{
    // When the firm table is closed, -1 is passed as the firm id.
    const int firmId = m_global.tblCeg().isOpen() ? m_global.tblCeg().value(QStringLiteral("ID")).toInt() : -1;
    // The callback lets the list window's modify button open the same master-data dialog as the
    // menu.
    InstitutionListWindow window(m_global, firmId, [this] { openMasterData(); }, this);
    if (Status s = window.prepare(); !s) {
        m_global.dialogs().showError(s.message());
        return;
    }
    // The institution id is read from the session, not from the window. Only the name comes from
    // the window.
    if (window.exec() == QDialog::Accepted)
        selectInstitution(m_global.session().institutionId, window.chosenName());
}

void MainWindow::openMasterData()
{
    // The dialog needs the institution row, so it refuses to open while the table is closed.
    if (!m_global.tblIntezm().isOpen()) {
        m_global.dialogs().showError(QStringLiteral("Előbb válasszon intézményt!"));
        return;
    }
    MasterDataDialog dialog(m_global, m_modules, this);
    if (Status s = dialog.prepare(); !s) {
        m_global.dialogs().showError(s.message());
        return;
    }
    // The label is updated only on acceptance with a selected institution. It reads the row's
    // current name followed by " - (key)".
    if (dialog.exec() == QDialog::Accepted && m_selection.institutionId > 0)
        m_lbIntezmeny->setText(m_global.tblIntezm().value(QStringLiteral("NEV")).toString() + QStringLiteral(" - (")
                               + m_selection.institutionKey + QLatin1Char(')'));
}

void MainWindow::openUsers()
{
    // A failed prepare shows its message, and the window is not shown.
    UsersWindow window(m_global, this);
    if (Status s = window.prepare(); !s) {
        m_global.dialogs().showError(s.message());
        return;
    }
    window.exec();
}

void MainWindow::showAbout()
{
    QMessageBox box(this);
    box.setWindowTitle(QStringLiteral("Névjegy"));
    // The about box shows the session's version text under the product name.
    box.setText(QStringLiteral("<b>Zorvat 2011</b><br>Nadirka Kft.<br>%1").arg(m_global.session().versionText));
    box.addButton(QStringLiteral("Ok"), QMessageBox::AcceptRole);
    box.exec();
}

} // namespace zorvat::app
