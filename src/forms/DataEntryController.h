#pragma once

#include "DataEntryDeclaration.h"
#include "FormRecord.h"
#include "NavigatorButtons.h"

#include <core/Result.h>
#include <core/Session.h>
#include <core/UserDialogs.h>
#include <db/Dataset.h>

#include <QHash>
#include <QObject>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

namespace zorvat::db {
class Database;
}

namespace zorvat::forms {

class WindowOpener;

/// The headless half of a data-entry window: it opens the window's datasets for the
/// current institution, runs the navigator's operations, gives a new record its defaults,
/// applies the dependent-editor rules after every change, checks a record before it is
/// saved, re-reads the list after a save with the saved row current, and discards an
/// unsaved edit when the window closes. Widgets bind to its signals and call its
/// operations; a test drives a whole window through it without any widget.
///
///     DataEntryController window(declaration, database, session, dialogs);
///     if (Status s = window.open(); !s) return s;
///     window.insert();
///     window.setEditorValue("NEV", "Szerszámgép");
///     if (Status s = window.post(); !s)
///         dialogs.showError(s.message()); // still inserting, with the typed values
///
/// Window-specific code goes into the declaration's hooks, or into a subclass that
/// overrides the virtual hooks (whose default implementations call the declaration's).
class DataEntryController : public QObject {
    Q_OBJECT

public:
    DataEntryController(DataEntryDeclaration declaration, db::Database &database, const Session &session,
                        UserDialogs &dialogs, QObject *parent = nullptr);
    ~DataEntryController() override;

    const DataEntryDeclaration &declaration() const { return m_declaration; }
    db::Database &database() const { return m_database; }
    const Session &session() const { return m_session; }
    UserDialogs &dialogs() const { return m_dialogs; }
    int institutionId() const { return m_session.institutionId; }

    // --- Opening and closing -------------------------------------------------------------
    /// A further parameter of every query (set by the parent window before open()).
    void setParameter(const QString &name, const QVariant &value);
    /// Opens the lookups and the main dataset with IntID = the current institution. A
    /// declaration naming a field, lookup or control that does not exist is refused here,
    /// with the names listed, rather than left to do nothing.
    Status open();
    bool isOpen() const;
    /// Re-reads one lookup (after a window that maintains its rows closed, say).
    Status reopenLookup(const QString &name);
    /// The window wants to close: an unsaved edit is discarded without asking (unless the
    /// window refuses to discard it, which keeps the window open), then the
    /// window's close check runs. True when the window may close; the closing hook has run.
    bool requestClose();
    /// Closes every dataset (an unsaved edit is discarded).
    void close();
    /// Shows a window of the declaration over this one, on the same database, session and
    /// dialogs, until it is closed (its datasets closed too); true when it closed with OK.
    bool showDeclared(WindowOpener &opener, DataEntryDeclaration declaration) const;

    db::Dataset &dataset() const { return *m_main; }
    /// A lookup's dataset (read to the end); nullptr when there is none of that name.
    db::Dataset *lookupDataset(const QString &name) const;
    /// The grid columns, ID and INTEZM_ID hidden.
    QList<GridColumn> gridColumns() const;

    // --- State and navigator ---------------------------------------------------------------
    db::DatasetState state() const { return m_main->state(); }
    bool isEditing() const { return m_main->isEditing(); }
    bool isBrowsing() const { return m_main->state() == db::DatasetState::Browse; }
    bool isInsertAllowed() const;
    bool isDeleteAllowed() const;
    NavigatorButtons visibleNavigatorButtons() const;
    /// Of the visible buttons, those that can act now (Edit needs a row, Post and Cancel an
    /// edit in progress).
    NavigatorButtons enabledNavigatorButtons() const;

    Status edit();
    Status insert();
    Status append();
    /// Hands over a pending typed value, runs the validations, writes, and re-reads the
    /// list with the saved row current at its new place. A refusal or a database error
    /// leaves the record in Edit/Insert with the entered values.
    Status post();
    /// post() together with further writes of the window, in one transaction: `before` runs
    /// before the record is written, `after` once it is written (a bulk update the saved
    /// values call for, say). When any of them fails nothing is written, and the record is
    /// edited again with the entered values, as after a refused post.
    Status postInTransaction(const std::function<Status()> &before, const std::function<Status()> &after);
    /// Discards the edit and shows the row as it was, unless the window refuses (its
    /// message is shown and the edit goes on).
    void cancel();
    /// The user's Cancel: the window may refuse it (an error, the edit stays as it is);
    /// otherwise the edit is discarded.
    Status requestCancel();
    /// A numeric editor's display pattern now: the unit of its unit field (",0 Ft;-,0 Ft"),
    /// else the pattern of its format; empty for none.
    QString displayPattern(const QString &editor) const;
    /// Asks the standard question ("Törli a rekordot?") and deletes the current row on Yes.
    Status remove();
    /// The row chosen in the grid (browsing only).
    bool moveTo(int row);
    /// Incremental search: moves to the first row whose search field starts with the text
    /// (case-insensitive). False when none does or the window has no search field.
    bool search(const QString &text);

    // --- The record and its editors --------------------------------------------------------
    QVariant value(const QString &field) const { return m_main->value(field); }
    FormRecord record() { return FormRecord(*this); }
    /// A value typed into an editor: refused when not editing (a window with autoEdit starts
    /// editing the current row instead), when the editor is disabled or read-only, when a number is out of its range, or by the field's reaction. Then the
    /// field's reactions run, then the rules.
    Status setEditorValue(const QString &editor, const QVariant &value);
    const Editor *editor(const QString &name) const { return m_declaration.editor(name); }
    /// A text editor's length limit (the declaration's, else the column's); 0: none.
    int maxLength(const QString &editor) const;

    /// Whether an editor, button or page is enabled. Rules decide while editing; browsing
    /// shows every editor and page enabled (and nothing editable).
    bool isEnabled(const QString &control) const;
    /// Whether an editor takes input now: editing (or browsing a row in a window with
    /// autoEdit), enabled, its page enabled, not read-only.
    bool isEditable(const QString &editor) const;
    bool isPageVisible(const QString &page) const;
    /// The editor a refused save pointed at (to show its page and focus it); empty if none.
    const QString &refusedEditor() const { return m_refusedEditor; }
    /// Whether a lookup editor offers a row of its list to the record (LookupSource::offeredWhen).
    bool isChoiceOffered(const QString &editor, int lookupRow) const;
    /// Brings a page (tab) to the front, its parent pages too.
    void showPage(const QString &page);
    /// The page brought to the front last; empty before the first.
    const QString &shownPage() const { return m_shownPage; }

    /// Runs a button's action; refused when it is not enabled. A refusal may name the
    /// editor to show (FormRecord::refuse()).
    Status trigger(const QString &action);
    /// Asks the window to close (an OK or Cancel button of the window's own): the window
    /// closes as if the user closed it, through requestClose().
    void closeWindow(bool accepted) { emit windowCloseRequested(accepted); }

    // --- Check lists ---------------------------------------------------------------------------
    /// The items of a check-list editor: the display texts of its lookup, in order.
    QStringList checkListItems(const QString &editor) const;
    bool isItemChecked(const QString &editor, int item) const;
    Status setItemChecked(const QString &editor, int item, bool checked);

    /// Called before a save and before a button's action, so that an editor still being
    /// typed in hands its value over (the widgets install it).
    void setPendingEditFlush(std::function<void()> flush) { m_flushPendingEdit = std::move(flush); }

    // For FormRecord.
    bool writeField(const QString &field, const QVariant &value);
    void setRefusedEditor(const QString &editor) { m_refusedEditor = editor; }

signals:
    void stateChanged(zorvat::db::DatasetState state);
    void currentRowChanged(int row);
    /// Every shown value may have changed (another row, a cancel, a re-read).
    void recordChanged();
    /// One field of the edited record changed.
    void fieldChanged(const QString &field);
    /// Enabled states, page visibility, navigator or button states may have changed.
    void controlsChanged();
    void windowCloseRequested(bool accepted);
    /// A page should come to the front.
    void pageShown(const QString &page);

protected:
    // Window-specific code; the defaults call the declaration's hooks.
    virtual Status opened();
    virtual void newRecord(FormRecord &record);
    virtual Status editStarted();
    /// After the declared validations, before the write.
    virtual Status beforePost(FormRecord &record);
    virtual Status afterPost();
    virtual Status beforeDelete();
    virtual bool insertConfirmed();
    virtual Status afterDelete();
    virtual Status beforeCancel();
    virtual bool closeRequested();
    virtual bool canClose();
    virtual void closed();
    /// Inside the delete's transaction, after the row went; an error rolls it all back.
    virtual Status deleteRelated(const QVariant &key);
    /// Runs the rule list again, for a window whose own state the rules read has changed.
    void reapplyRules() { applyRules(); }
    /// From the after-post hook: the hook changed other rows of the list too, so the whole
    /// list is read again after this save (in a window with orderFields).
    void rereadListAfterPost() { m_listChangedByPost = true; }

private:
    Status checkDeclaration() const;
    void onStateChanged(db::DatasetState state);
    void onFieldChanged(const QString &field);
    void giveDefaults();
    Status checkBeforePost();
    Status postOnce();
    Status repositionAfterPost();
    /// Runs the rule list (editing only, guarded against re-entry) until nothing changes.
    void applyRules();
    void applyRule(const DependentRule &rule, FormRecord &record);
    void resetRuleStates();
    QString controlKey(const QString &name) const { return name.toUpper(); }
    bool isPageEnabled(const QString &page) const;
    /// Browsing a row that typing would start to edit.
    bool canAutoEdit() const;
    Status startInsert(bool append);
    void flushPendingEdit();

    DataEntryDeclaration m_declaration;
    db::Database &m_database;
    const Session &m_session;
    UserDialogs &m_dialogs;
    QVariantMap m_parameters;

    std::unique_ptr<db::Dataset> m_main;
    std::map<QString, std::unique_ptr<db::Dataset>> m_lookups; // upper-case name -> dataset

    QHash<QString, bool> m_ruleEnabled; // upper-case control name -> enabled by the rules
    bool m_applyingRules = false;
    bool m_holdingRules = false;
    bool m_givingDefaults = false;
    bool m_changedInPass = false;
    bool m_keyAssigned = false;
    QVariant m_triedKey; // the NextID key of the last failed insert
    bool m_closing = false;
    Status m_editStartStatus;
    QString m_refusedEditor;
    QString m_shownPage;
    bool m_savedRowMayMove = true;   // set before each write
    bool m_listChangedByPost = false; // set by the after-post hook
    std::function<void()> m_flushPendingEdit;
};

} // namespace zorvat::forms
