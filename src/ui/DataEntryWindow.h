#pragma once

#include <forms/NavigatorButtons.h>

#include <QDialog>
#include <QHash>
#include <QList>

class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace zorvat::forms {
class DataEntryController;
struct Action;
struct Editor;
struct Page;
} // namespace zorvat::forms

namespace zorvat::ui {

class DataGrid;
class EnterKeyFilter;
class FieldEditor;
class RecordNavigator;

/// The generic data-entry window: built from its controller's declaration, it shows the
/// read-only grid over the main dataset (disabled while a row is edited), the captioned
/// editors bound to the current row (on tabs where the editors name pages), the record
/// navigator and the window's buttons. Enter moves to the next editor. Every rule lives in
/// the controller; this class only shows its state and passes the user's input on, and
/// shows refusals through the controller's dialogs.
///
///     forms::DataEntryController controller(declaration, database, session, dialogs);
///     ui::DataEntryWindow::runModal(controller, mainWindow);
///
/// or, to reach the widgets before showing them:
///
///     if (Status s = controller.open(); !s) { dialogs.showError(s.message()); return; }
///     ui::DataEntryWindow window(controller, mainWindow);
///     window.exec();
///
/// The controller must be open before the window is built, and must outlive it. Closing
/// the window discards an unsaved edit without asking.
class DataEntryWindow : public QDialog {
    Q_OBJECT

public:
    explicit DataEntryWindow(forms::DataEntryController &controller, QWidget *parent = nullptr);
    ~DataEntryWindow() override;

    /// Opens the controller (an error is shown, and then no window), shows the window
    /// modally and returns its result.
    static int runModal(forms::DataEntryController &controller, QWidget *parent = nullptr);

    forms::DataEntryController &controller() const { return m_controller; }
    /// nullptr when the window shows no grid.
    DataGrid *grid() const { return m_grid; }
    RecordNavigator *navigator() const { return m_navigator; }
    /// The editor with a control name; nullptr for none (or a hidden one).
    FieldEditor *editor(const QString &name) const;
    QPushButton *actionButton(const QString &name) const { return m_actions.value(name.toUpper()); }
    /// The tabs a page sits in; nullptr when there is no such page.
    QTabWidget *tabsOf(const QString &page) const;

    /// Shows the page an editor sits on and gives it the focus.
    void showEditor(const QString &name);
    /// Brings a page (tab) to the front, with its parent pages.
    void showPage(const QString &name);

    /// Closing: the controller discards an unsaved edit and may keep the window open.
    void done(int result) override;

private:
    struct BoundEditor {
        QString name;
        QString field;
        QString page;
        FieldEditor *editor;
    };
    struct PageTab {
        QTabWidget *tabs;
        QWidget *page;
    };

    void buildGrid(QVBoxLayout *layout);
    void buildPanel(QVBoxLayout *layout);
    QWidget *buildPage(const forms::Page &page, const QList<forms::Page> &pages);
    void addEditors(QVBoxLayout *layout, const QString &page);
    void addActions(QLayout *layout, const QString &page);
    QPushButton *createActionButton(const forms::Action &action);
    FieldEditor *createEditor(const forms::Editor &declaration);
    void bind();
    void refreshValues();
    void refreshField(const QString &field);
    void refreshControls();
    void navigate(forms::NavigatorButton button);
    void focusFirstEditor();
    void showFailure(const QString &message);

    forms::DataEntryController &m_controller;
    DataGrid *m_grid = nullptr;
    RecordNavigator *m_navigator = nullptr;
    EnterKeyFilter *m_enterFilter = nullptr;
    QList<BoundEditor> m_editors;
    QHash<QString, PageTab> m_pages;         // upper-case page name -> its tab
    QHash<QString, QPushButton *> m_actions; // upper-case action name -> button
};

} // namespace zorvat::ui
