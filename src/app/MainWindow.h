#pragma once

#include "Commands.h"
#include "MainMenu.h"
#include "SchemeCommands.h"
#include "SchemeModules.h"

#include <session/InstitutionSelection.h>

#include <QHash>
#include <QMainWindow>

class QLabel;
class QMenu;
class QAction;

namespace zorvat::db {
class GlobalData;
}

namespace zorvat::app {

/// The application's main window: who is logged in, which institution is current, the
/// version, and one menu per support scheme. The login runs when it is first shown; a
/// refused login ends the program.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(db::GlobalData &global, SchemeModules &modules, QWidget *parent = nullptr);
    ~MainWindow() override;

    /// The version label's text: the version, with the database name in front when the
    /// connected database is not exactly "ZRV2011" (*warn is then true: shown in red).
    static QString versionLabelText(const QString &versionText, const QString &databaseName, bool *warn = nullptr);

    CommandRegistry &commands() { return m_commands; }
    /// Makes the chosen institution current and offers the menus its tasks call for.
    void selectInstitution(int institutionId, const QString &name);
    /// Chooses again the institution of the settings file (after login, with SHOWLAST).
    void reselectLastInstitution();
    /// The current selection (menus, flags, task text).
    const session::InstitutionSelection &selection() const { return m_selection; }
    /// A scheme menu by name (menus::program1, ...).
    QMenu *schemeMenu(const QString &name) const { return m_namedMenus.value(name); }
    QAction *actionFor(const QString &command, int tag = 0) const;
    /// Builds the menus' enabled state again (after commands were registered).
    void refreshCommandStates();

    /// Runs the login; false when it was refused or cancelled.
    bool runLogin();
    /// After login: the user's label and the supervisor-only items.
    void applyLogin();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildLabels();
    void buildMenus();
    void addItems(QMenu *menu, const QList<MenuItem> &items);
    QAction *addItem(QMenu *menu, const MenuItem &item);
    void runCommand(const QString &command, int tag, const QString &caption);
    void registerSharedCommands();
    void applySelection(const session::InstitutionSelection &selection);
    void setSchemeMenu(const QString &name, const session::SchemeMenu &state);
    void openInstitutionList();
    void openMasterData();
    void openUsers();
    void showAbout();

    db::GlobalData &m_global;
    SchemeModules &m_modules;
    CommandEnvironment m_environment{m_global, m_modules};
    CommandRegistry m_commands;
    session::InstitutionSelection m_selection;
    bool m_activatedOnce = false;
    bool m_loginDone = false;

    QLabel *m_lbFeladat = nullptr;
    QLabel *m_lbIntezmeny = nullptr;
    QLabel *m_lbVersion = nullptr;
    QLabel *m_lbFelhaszn = nullptr;
    QHash<QString, QMenu *> m_namedMenus;
    QHash<QString, QAction *> m_namedActions;
    QList<QPair<QAction *, MenuItem>> m_commandActions;
};

} // namespace zorvat::app
