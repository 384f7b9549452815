/*
 * Runs a data-entry window over one main dataset and its lookup datasets, as a declaration
 * describes them. The constructor sets up the main dataset and hooks its new-record, before-post
 * and after-post callbacks. open() then reads the lookups and the main list with merged parameters
 * and checks the declaration against the fields. Input flows through setEditorValue(), which
 * converts and checks the value, runs field reactions and then applyRules(); the rules repeat
 * until values and enabled states settle. post() saves, allocating keys in a retried transaction
 * for findings. The hook methods forward to the declaration's optional callbacks or give a neutral
 * answer.
 */
#include "DataEntryController.h"
#include "WindowOpener.h"

#include "CheckListBits.h"
#include "FormValues.h"

#include <db/Database.h>
#include <db/NextId.h>
#include <db/SchemaCatalog.h>

#include <QScopedValueRollback>

namespace zorvat::forms {

namespace {

// Rules run again while a pass still changes something (a later rule clearing a field an
// earlier rule looked at); a rule list that never settles stops here.
constexpr int kMaxRulePasses = 8;

// The key and the institution are bound to the grid but never shown. (A table keyed by a
// receipt number shows its key: only ID is hidden.)
bool isHiddenField(const QString &field)
{
    // Compared case-insensitively, so "Id" or "intezm_id" are hidden as well.
    return field.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0
        || field.compare(QLatin1String("INTEZM_ID"), Qt::CaseInsensitive) == 0;
}

} // namespace

DataEntryController::DataEntryController(DataEntryDeclaration declaration, db::Database &database,
                                         const Session &session, UserDialogs &dialogs, QObject *parent)
    : QObject(parent),
      m_declaration(std::move(declaration)),
      m_database(database),
      m_session(session),
      m_dialogs(dialogs),
      m_main(std::make_unique<db::Dataset>(database))
{
    // The main dataset is fully configured before any signal is connected and before anything is
    // opened.
    m_main->setSql(m_declaration.sql);
    m_main->setUpdateTable(m_declaration.updateTable);
    m_main->setKeyField(m_declaration.keyField);
    for (auto it = m_declaration.fieldTypes.cbegin(); it != m_declaration.fieldTypes.cend(); ++it)
        m_main->setFieldType(it.key(), it.value());
    for (const CalculatedField &f : std::as_const(m_declaration.calculatedFields))
        m_main->addCalculatedField(f.name, f.type, f.calculation);

    // These callbacks run inside the dataset's own insert and post, so defaults, checks and
    // repositioning happen whichever path started them.
    m_main->setOnNewRecord([this](db::Dataset &) { giveDefaults(); });
    m_main->setBeforePost([this](db::Dataset &) { return checkBeforePost(); });
    m_main->setAfterPost([this](db::Dataset &) { return repositionAfterPost(); });
    // The list is read again after every save: what is not read yet is left unread.
    m_main->setRereadByOwnerAfterPost(true);

    connect(m_main.get(), &db::Dataset::stateChanged, this, &DataEntryController::onStateChanged);
    connect(m_main.get(), &db::Dataset::fieldChanged, this, &DataEntryController::onFieldChanged);
    // A new current row changes both the shown record and the controls' state, so all three
    // signals follow.
    connect(m_main.get(), &db::Dataset::currentRowChanged, this, [this](int row) {
        emit currentRowChanged(row);
        emit recordChanged();
        emit controlsChanged();
    });
}

DataEntryController::~DataEntryController()
{
    // Whoever listens may already be half gone; closing is no news to them.
    m_main->disconnect(this);
    close();
}

// --- Opening and closing -----------------------------------------------------------------

bool DataEntryController::showDeclared(WindowOpener &opener, DataEntryDeclaration declaration) const
{
    // The child window shares this window's database, session and dialogs. It lives only for the
    // modal run and is closed before the answer is returned.
    DataEntryController window(std::move(declaration), m_database, m_session, m_dialogs);
    const bool accepted = opener.showModal(window);
    window.close();
    return accepted;
}

void DataEntryController::setParameter(const QString &name, const QVariant &value)
{
    // Parameters take effect at the next open(), where they override declared parameters of the
    // same name.
    m_parameters.insert(name, value);
}

Status DataEntryController::open()
{
    // Opening an open window does nothing, so parameters set since then are not applied.
    if (isOpen())
        return Status::ok();
    // The order sets precedence: declared parameters first, then those from setParameter(), then
    // IntID, which always holds the institution.
    QVariantMap parameters = m_declaration.parameters;
    parameters.insert(m_parameters);
    parameters.insert(QStringLiteral("IntID"), institutionId());

    for (const LookupSource &source : std::as_const(m_declaration.lookups)) {
        auto lookup = std::make_unique<db::Dataset>(m_database);
        lookup->setSql(source.sql);
        for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
            lookup->setParameter(it.key(), it.value());
        // A lookup's own parameters are set last, so they win over window parameters of the same
        // name.
        for (auto it = source.parameters.cbegin(); it != source.parameters.cend(); ++it)
            lookup->setParameter(it.key(), it.value());
        // A failing lookup stops open() at once. Lookups opened before it stay open, and the main
        // dataset is not opened.
        if (Status s = lookup->open(); !s)
            return s;
        // Choice lists are short, and a combo box finds its entry only among rows read.
        lookup->fetchAll();
        // Keyed by the upper-case name, so lookupDataset() finds a lookup regardless of case; a
        // duplicate name replaces the earlier dataset.
        m_lookups[source.name.toUpper()] = std::move(lookup);
    }

    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        m_main->setParameter(it.key(), it.value());
    if (Status s = m_main->open(); !s)
        return s;
    // The declaration is checked against the opened dataset's fields, so this can only run after
    // m_main->open(). A wrong declaration closes everything again.
    if (Status s = checkDeclaration(); !s) {
        close();
        return s;
    }
    // An error from the opened hook is returned, and the window stays open.
    if (Status s = opened(); !s)
        return s;
    // editOnOpen starts editing only when the list has a current row.
    if (m_declaration.editOnOpen && m_main->currentRow() >= 0)
        if (Status s = edit(); !s)
            return s;
    emit recordChanged();
    emit controlsChanged();
    return Status::ok();
}

Status DataEntryController::checkDeclaration() const
{
    const DataEntryDeclaration &d = m_declaration;
    QStringList wrong;
    // Each wrong reference is collected as "<kind> <name>". Empty names count as optional and are
    // skipped.
    auto field = [&](const QString &name, const char *what) {
        if (!name.isEmpty() && !m_main->hasField(name))
            wrong << QStringLiteral("%1 %2").arg(QString::fromUtf8(what), name);
    };
    auto control = [&](const QString &name, const char *what) {
        // A control name may refer to an editor, an action or a page.
        if (!name.isEmpty() && !d.editor(name) && !d.action(name) && !d.page(name))
            wrong << QStringLiteral("%1 %2").arg(QString::fromUtf8(what), name);
    };
    for (const Editor &e : d.editors) {
        field(e.field, "mező");
        // Lookup and check-list editors must name a declared lookup source.
        if ((e.kind == EditorKind::Lookup || e.kind == EditorKind::CheckList) && !d.lookup(e.lookup))
            wrong << QStringLiteral("választéklista %1").arg(e.lookup);
    }
    for (const GridColumn &c : d.columns)
        field(c.field, "oszlop");
    field(d.searchField, "keresőmező");
    for (const DependentRule &r : d.rules)
        for (const QString &c : r.controls)
            control(c, "szabály");
    for (const Validation &v : d.validations)
        control(v.focus, "ellenőrzés");
    for (const Action &a : d.actions)
        if (!a.editor.isEmpty() && !d.editor(a.editor))
            wrong << QStringLiteral("gomb melletti mező %1").arg(a.editor);
    for (const FieldReaction &r : d.reactions)
        field(r.field, "mező");
    for (const Page &p : d.pages)
        if (!p.parent.isEmpty() && !d.page(p.parent))
            wrong << QStringLiteral("lap %1").arg(p.parent);
    if (wrong.isEmpty())
        return Status::ok();
    // A name referenced from several places is listed once, in the order it was first seen.
    wrong.removeDuplicates();
    return Error{QStringLiteral("A(z) \"%1\" ablak leírása hibás, nincs ilyen: %2")
                     .arg(d.caption, wrong.join(QStringLiteral(", ")))};
}

bool DataEntryController::isOpen() const
{
    return m_main->isOpen();
}

Status DataEntryController::reopenLookup(const QString &name)
{
    db::Dataset *lookup = lookupDataset(name);
    if (!lookup)
        return Error{QStringLiteral("Nincs ilyen választéklista: %1").arg(name)};
    // The lookup is closed and reopened to read it afresh, then read out fully as in open().
    // recordChanged lets the editors show the new choices.
    lookup->close();
    if (Status s = lookup->open(); !s)
        return s;
    lookup->fetchAll();
    emit recordChanged();
    return Status::ok();
}

bool DataEntryController::requestClose()
{
    // A repeated request during or after closing is accepted without running the hooks again.
    if (m_closing)
        return true;
    if (!closeRequested())
        return false;
    // Closing never saves and never asks about an unsaved edit.
    if (isEditing()) {
        // The cancel hook may refuse; the window then stays open in edit state.
        if (Status s = beforeCancel(); !s) {
            m_dialogs.showError(s.message());
            return false;
        }
        m_main->cancel();
    }
    // canClose() is asked only after the edit has been dropped, so it sees a browsing record.
    if (!canClose())
        return false;
    // Set before closed() runs, so a close request raised from inside the closed hook returns true
    // at once.
    m_closing = true;
    closed();
    return true;
}

void DataEntryController::close()
{
    m_main->close();
    for (auto &[name, lookup] : m_lookups)
        lookup->close();
}

db::Dataset *DataEntryController::lookupDataset(const QString &name) const
{
    const auto it = m_lookups.find(name.toUpper());
    return it == m_lookups.end() ? nullptr : it->second.get();
}

QList<GridColumn> DataEntryController::gridColumns() const
{
    // Without declared columns, every dataset field becomes a column titled with its own name. ID
    // and INTEZM_ID are hidden either way.
    QList<GridColumn> columns = m_declaration.columns;
    if (columns.isEmpty())
        for (const db::DatasetField &f : m_main->fields())
            columns << GridColumn{f.name, f.name, std::nullopt, false};
    for (GridColumn &c : columns)
        if (isHiddenField(c.field))
            c.hidden = true;
    return columns;
}

// --- State and navigator -------------------------------------------------------------------

bool DataEntryController::isInsertAllowed() const
{
    // FormRecord takes a non-const controller, hence the const_cast in this const method.
    return m_declaration.insertAllowed(FormRecord(const_cast<DataEntryController &>(*this)));
}

bool DataEntryController::isDeleteAllowed() const
{
    return m_declaration.deleteAllowed(FormRecord(const_cast<DataEntryController &>(*this)));
}

NavigatorButtons DataEntryController::visibleNavigatorButtons() const
{
    NavigatorButtons buttons = forms::visibleNavigatorButtons(isBrowsing(), isInsertAllowed(), false);
    // Delete is hidden separately when the declaration forbids deleting.
    if (!isDeleteAllowed())
        buttons &= ~NavigatorButtons(NavigatorButton::Delete);
    return buttons;
}

NavigatorButtons DataEntryController::enabledNavigatorButtons() const
{
    NavigatorButtons enabled;
    const bool writable = !m_main->isReadOnly();
    // While browsing, Insert and Append need a writable dataset, and Edit and Delete also need a
    // current row. The movement buttons need a non-empty list. While editing, only Post and Cancel
    // work.
    if (isBrowsing()) {
        if (writable) {
            enabled |= NavigatorButton::Insert | NavigatorButton::Append;
            if (m_main->currentRow() >= 0)
                enabled |= NavigatorButton::Edit | NavigatorButton::Delete;
        }
        if (!m_main->isEmpty())
            enabled |= movementButtons;
    } else if (isEditing()) {
        enabled |= NavigatorButton::Post | NavigatorButton::Cancel;
    }
    // Masked by the visible set, so a hidden button is never reported as enabled.
    return enabled & visibleNavigatorButtons();
}

Status DataEntryController::edit()
{
    if (isEditing())
        return Status::ok();
    // While m_main->edit() switches the state, onStateChanged() stores the editStarted hook's
    // answer here. A refusal cancels the edit and becomes this call's result.
    m_editStartStatus = Status::ok();
    if (Status s = m_main->edit(); !s)
        return s;
    return m_editStartStatus;
}

Status DataEntryController::insert()
{
    return startInsert(false);
}

Status DataEntryController::append()
{
    return startInsert(true);
}

Status DataEntryController::startInsert(bool append)
{
    if (!isBrowsing())
        return Error{QStringLiteral("Új sor csak böngészés közben vehető fel.")};
    if (!isInsertAllowed())
        return Error{QStringLiteral("Ebben az ablakban nem lehet új sort felvenni.")};
    // A declined confirmation is not an error: nothing happens and ok is returned.
    if (!insertConfirmed())
        return Status::ok();
    m_editStartStatus = Status::ok();
    // As in edit(), the start hook's answer arrives through m_editStartStatus during the state
    // change.
    if (Status s = append ? m_main->append() : m_main->insert(); !s)
        return s;
    return m_editStartStatus;
}

Status DataEntryController::post()
{
    if (!isEditing())
        return Error{QStringLiteral("Nincs mentendő sor.")};
    // The retry loop applies only to a new findings row whose key is still empty, and only outside
    // a running transaction, since each attempt opens its own.
    const bool allocatesKey = m_declaration.kind == WindowKind::Findings && m_main->state() == db::DatasetState::Insert
        && m_main->isNull(m_declaration.keyField) && !m_database.inTransaction();
    if (!allocatesKey)
        return postOnce();
    // A new finding: NextID and the insert in one transaction. When another client took the
    // ID meanwhile, the insert hits the key and the next ID is tried.
    Status s;
    // Each attempt stops on success, when the edit was lost, when no NextID key was tried, or when
    // the tried key is not in the table (the failure had another cause).
    for (int attempt = 0; attempt < db::kNextIdAttempts; ++attempt) {
        m_triedKey = QVariant();
        s = postInTransaction({}, {});
        if (s || !isEditing() || m_triedKey.isNull())
            return s;
        auto taken = db::idTaken(m_database, m_declaration.updateTable, m_triedKey);
        if (!taken || !*taken)
            return s;
    }
    // After kNextIdAttempts failed tries, the last error is returned.
    return s;
}

Status DataEntryController::postOnce()
{
    if (!isEditing())
        return Error{QStringLiteral("Nincs mentendő sor.")};
    // Cleared so that m_refusedEditor names only an editor refused by this post.
    m_refusedEditor.clear();
    // Input still pending in an editor is written to the record before the post.
    flushPendingEdit();
    m_keyAssigned = false;
    // checkBeforePost() runs inside this call and sets m_keyAssigned when it takes a NextID key.
    Status s = m_main->post();
    // A NextID key that did not make it into the table (another client took it meanwhile)
    // is taken afresh at the next attempt.
    if (!s && m_keyAssigned && m_main->state() == db::DatasetState::Insert) {
        m_triedKey = m_main->value(m_declaration.keyField);
        // The tried value is kept in m_triedKey for idTaken(). Clearing the key makes
        // checkBeforePost() ask nextId() again on the next attempt.
        m_main->setValue(m_declaration.keyField, QVariant());
    }
    m_keyAssigned = false;
    return s;
}

Status DataEntryController::postInTransaction(const std::function<Status()> &before, const std::function<Status()> &after)
{
    if (!isEditing())
        return Error{QStringLiteral("Nincs mentendő sor.")};
    flushPendingEdit();
    // The entered column values are saved before the transaction, so they can be written back if
    // it does not commit.
    const bool inserting = m_main->state() == db::DatasetState::Insert;
    QVariantMap entered;
    for (const db::DatasetField &f : m_main->fields())
        if (f.isColumn)
            entered.insert(f.name, m_main->value(f.name));

    Status s;
    {
        // On SQLite a half-read list holds an old read snapshot, which the transaction would
        // keep: read such lists out first.
        db::Dataset::finishPendingReads(m_database);
        // before(), postOnce() and after() each run only when the step before succeeded, and the
        // commit comes last.
        db::TransactionGuard guard(m_database);
        if (!guard)
            return guard.status();
        s = before ? before() : Status::ok();
        if (s)
            s = postOnce();
        if (s && after)
            s = after();
        if (s)
            s = guard.commit();
    }
    // On success, or when a failure left the record in edit state, there is nothing to restore.
    if (s || isEditing())
        return s;
    // The record was written and then rolled back with the rest: the list shows what the
    // database holds, and the record is edited again with what the user entered.
    const QString refused = m_refusedEditor;
    // If the list cannot be read again, the failure is still returned, without re-entering the
    // values.
    if (!m_main->refresh()) {
        emit recordChanged();
        return s;
    }
    // A new record is appended again, or the current one edited again, and the saved values are
    // written back without running the rules for each field. For an insert the key is left out, so
    // a fresh one is allocated.
    if (inserting ? startInsert(true) : edit()) {
        const QScopedValueRollback<bool> hold(m_holdingRules, true);
        for (auto it = entered.cbegin(); it != entered.cend(); ++it)
            if (!inserting || it.key().compare(m_declaration.keyField, Qt::CaseInsensitive) != 0)
                writeField(it.key(), it.value());
    }
    // The rules then run once over the restored record.
    applyRules();
    emit recordChanged();
    // Restored last, so the caller still learns which editor the failed post refused, whatever ran
    // since.
    m_refusedEditor = refused;
    return s;
}

void DataEntryController::cancel()
{
    // A refused cancel shows its message and keeps the edit.
    if (isEditing())
        if (Status s = beforeCancel(); !s) {
            m_dialogs.showError(s.message());
            return;
        }
    m_main->cancel();
}

// Unlike cancel(), the refusal is returned instead of shown, and calling this while not editing
// gives ok.
Status DataEntryController::requestCancel()
{
    if (!isEditing())
        return Status::ok();
    if (Status s = beforeCancel(); !s)
        return s;
    m_main->cancel();
    return Status::ok();
}

QString DataEntryController::displayPattern(const QString &name) const
{
    const Editor *e = editor(name);
    if (!e)
        return {};
    // A pattern function on the editor wins over its format; with neither, the pattern is empty.
    if (e->pattern)
        return e->pattern(m_main->record());
    return e->format ? formats::pattern(*e->format) : QString();
}

Status DataEntryController::remove()
{
    if (!isBrowsing() || m_main->currentRow() < 0)
        return Error{QStringLiteral("Nincs törölhető sor.")};
    if (!isDeleteAllowed())
        return Error{QStringLiteral("Ebben az ablakban nem lehet sort törölni.")};
    // The window's own refusal comes before the question: asking first and refusing after
    // a Yes would only annoy.
    if (Status s = beforeDelete(); !s)
        return s;
    const QString question = m_declaration.deleteQuestion.isEmpty() ? QStringLiteral("Törli a rekordot?")
                                                                     : m_declaration.deleteQuestion;
    // Any answer but Yes ends quietly with ok.
    if (m_dialogs.ask(question, QuestionButtons::YesNo) != Answer::Yes)
        return Status::ok();
    // The key is read before remove(), since deleteRelated() needs it after the row is gone.
    const QVariant key = m_main->value(m_declaration.keyField);
    Status deleted;
    // No open statement may hold an old read snapshot into the transaction.
    db::Dataset::finishPendingReads(m_database);
    {
        // The row and what the window deletes with it go together or not at all.
        db::TransactionGuard guard(m_database);
        if (!guard)
            return guard.status();
        // The row removal and deleteRelated() share one transaction, and the commit runs only if
        // both succeed.
        if (Status s = m_main->remove(); !s)
            return s;
        deleted = deleteRelated(key);
        if (deleted)
            deleted = guard.commit();
    }
    if (!deleted) {
        // Rolled back: the list shows the row again.
        if (Status s = m_main->refresh(); !s)
            qWarning("DataEntryController: the list could not be read again: %s", qPrintable(s.message()));
        // A refresh error is only logged; the caller receives the delete's failure.
        return deleted;
    }
    // afterDelete() runs after the commit, so its error does not undo the delete.
    Status s = afterDelete();
    emit controlsChanged();
    return s;
}

bool DataEntryController::moveTo(int row)
{
    // Moving is refused while editing, so navigation never leaves an unsaved edit behind.
    return isBrowsing() && m_main->moveTo(row);
}

bool DataEntryController::search(const QString &text)
{
    if (m_declaration.searchField.isEmpty() || !isBrowsing())
        return false;
    // Finds a row whose search field starts with the text. Without a search field, or during an
    // edit, the result is false.
    return m_main->locatePrefix(m_declaration.searchField, text);
}

// --- The record and its editors --------------------------------------------------------------

Status DataEntryController::setEditorValue(const QString &name, const QVariant &value)
{
    const Editor *e = editor(name);
    if (!e)
        return Error{QStringLiteral("Nincs ilyen mező: %1").arg(name)};
    // With autoEdit, a browsing record goes into edit mode on its first change, but only for an
    // editor that can be edited now.
    if (!isEditing()) {
        if (!canAutoEdit())
            return Error{QStringLiteral("A sor nincs szerkesztés alatt.")};
        if (!isEditable(name))
            return Error{QStringLiteral("A mező most nem módosítható.")};
        if (Status s = edit(); !s)
            return s;
    }
    // Checked again after edit(), since the start hook and the rules it triggers may have disabled
    // the editor.
    if (!isEditable(name))
        return Error{QStringLiteral("A mező most nem módosítható.")};

    QVariant v = value;
    // Example: "" given to any editor stores NULL, not an empty text.
    if (v.typeId() == QMetaType::QString && v.toString().isEmpty())
        v = QVariant(); // an emptied editor leaves the field NULL
    if (!v.isNull()) {
        switch (e->kind) {
        case EditorKind::Numeric: {
            bool ok = false;
            double number = v.toDouble(&ok);
            if (!ok && v.typeId() == QMetaType::QString)
                if (auto parsed = formats::parseNumber(v.toString()))
                    number = *parsed, ok = true;
            if (!ok)
                return Error{QStringLiteral("Hibás szám!")};
            // Kept to the decimals the display format shows (whole numbers without one).
            number = formats::roundHalfAwayFromZero(number, e->format ? formats::decimals(*e->format) : 0);
            // The range is checked after rounding, so a value that rounds into the range is
            // accepted.
            if (e->range && !e->range->contains(number))
                return Error{QStringLiteral("Az érték %1 és %2 között lehet!")
                                 .arg(formats::formatNumber(e->range->minimum), formats::formatNumber(e->range->maximum))};
            v = number;
            break;
        }
        case EditorKind::Date:
            // A date given as text is parsed; a value that is already a date is kept as it is.
            if (v.typeId() == QMetaType::QString) {
                const auto date = formats::parseDate(v.toString());
                if (!date)
                    return Error{QStringLiteral("Hibás dátum!")};
                v = *date;
            }
            break;
        case EditorKind::Lookup:
            // Only lookups with an offeredWhen condition are checked. Every lookup row carrying
            // this key must be offered now.
            if (const LookupSource *source = m_declaration.lookup(e->lookup); source && source->offeredWhen) {
                db::Dataset *lookup = lookupDataset(e->lookup);
                const int key = lookup ? lookup->fieldIndex(source->keyField) : -1;
                for (int row = 0; key >= 0 && row < lookup->rowCount(); ++row)
                    if (sameValue(lookup->valueAt(row, key), v) && !isChoiceOffered(name, row))
                        return Error{QStringLiteral("Ez a tétel most nem választható!")};
            }
            break;
        case EditorKind::Text:
        case EditorKind::Memo:
            // The limit is the editor's own or the column length from the catalog; 0 means no
            // limit.
            if (const int limit = maxLength(name); limit > 0 && v.toString().size() > limit)
                return Error{QStringLiteral("A szöveg legfeljebb %1 karakter lehet!").arg(limit)};
            break;
        default:
            break;
        }
    }
    FormRecord record(*this);
    QList<const FieldReaction *> reactions;
    for (const FieldReaction &r : std::as_const(m_declaration.reactions))
        if (r.field.compare(e->field, Qt::CaseInsensitive) == 0)
            reactions << &r;
    // Any accept reaction may refuse the value before anything is written.
    for (const FieldReaction *r : std::as_const(reactions))
        if (r->accept)
            if (Status s = r->accept(record, v); !s)
                return s;
    {
        // The reactions come first, then the rules see everything at once.
        const QScopedValueRollback<bool> hold(m_holdingRules, true);
        // The value before the write decides whether the changed reactions run; writing an equal
        // value skips them.
        const QVariant before = m_main->value(e->field);
        // writeField() fails when the record is not being edited, the field is unknown or the
        // dataset rejects the value.
        if (!writeField(e->field, v))
            return Error{QStringLiteral("Hibás érték!")};
        if (!sameValue(before, m_main->value(e->field)))
            for (const FieldReaction *r : std::as_const(reactions))
                if (r->changed)
                    r->changed(record);
    }
    // Once the hold ends, the rules run a single time over the written value and everything the
    // reactions changed.
    applyRules();
    return Status::ok();
}

bool DataEntryController::isChoiceOffered(const QString &name, int lookupRow) const
{
    const Editor *e = editor(name);
    const LookupSource *source = e ? m_declaration.lookup(e->lookup) : nullptr;
    db::Dataset *lookup = e ? lookupDataset(e->lookup) : nullptr;
    // An unknown editor, a missing lookup or a row out of range counts as not offered.
    if (!source || !lookup || lookupRow < 0 || lookupRow >= lookup->rowCount())
        return false;
    // Without an offeredWhen condition, every valid row is offered.
    return !source->offeredWhen
        || source->offeredWhen(lookup->row(lookupRow), FormRecord(const_cast<DataEntryController &>(*this)));
}

void DataEntryController::showPage(const QString &page)
{
    m_shownPage = page;
    emit pageShown(page);
}

int DataEntryController::maxLength(const QString &name) const
{
    const Editor *e = editor(name);
    if (!e)
        return 0;
    // The editor's own limit comes first. Otherwise the length of a text or fixed-text column from
    // the catalog applies, e.g. 40 for a 40-character column.
    if (e->maxLength > 0)
        return e->maxLength;
    const db::SchemaCatalog *catalog = m_database.catalog();
    if (!catalog || m_declaration.updateTable.isEmpty())
        return 0;
    const db::ColumnDef *column = catalog->column(m_declaration.updateTable, e->field);
    if (column && (column->type == db::ColumnType::Text || column->type == db::ColumnType::FixedText))
        return column->length;
    return 0;
}

bool DataEntryController::writeField(const QString &field, const QVariant &value)
{
    if (!isEditing() || !m_main->hasField(field))
        return false;
    // An equal value counts as success without a write, so m_changedInPass stays false and the
    // rule passes can settle.
    if (sameValue(m_main->value(field), value))
        return true;
    if (!m_main->setValue(field, value))
        return false;
    // Marks that this pass changed a field, which makes applyRules() run another pass.
    m_changedInPass = true;
    return true;
}

bool DataEntryController::isEnabled(const QString &control) const
{
    const Editor *e = editor(control);
    // Rule states are keyed by the editor's control name when the name is an editor's. A control
    // no rule has touched counts as enabled.
    bool enabled = m_ruleEnabled.value(controlKey(e ? e->controlName() : control), true);
    if (!enabled)
        return false;
    // An action also needs its own enabledWhen condition to hold, and a page takes on its parent's
    // enabled state.
    if (const Action *a = m_declaration.action(control))
        return a->enabledWhen(FormRecord(const_cast<DataEntryController &>(*this)));
    if (const Page *p = m_declaration.page(control); p && !p->parent.isEmpty())
        return isEnabled(p->parent);
    return true;
}

bool DataEntryController::isPageEnabled(const QString &page) const
{
    // An empty page name means no page, which is always enabled.
    return page.isEmpty() || (isEnabled(page) && isPageVisible(page));
}

bool DataEntryController::isPageVisible(const QString &page) const
{
    const Page *p = m_declaration.page(page);
    if (!p)
        return true;
    if (!p->visibleWhen(FormRecord(const_cast<DataEntryController &>(*this))))
        return false;
    // A page is hidden when it or any of its ancestor pages is hidden.
    return p->parent.isEmpty() || isPageVisible(p->parent);
}

bool DataEntryController::isEditable(const QString &name) const
{
    const Editor *e = editor(name);
    // An editor can change while editing, or when a change would start the edit. It must also not
    // be read-only, and its control must be enabled and its page enabled and visible.
    return e && (isEditing() || canAutoEdit()) && !e->readOnly && isEnabled(e->controlName()) && isPageEnabled(e->page);
}

bool DataEntryController::canAutoEdit() const
{
    return m_declaration.autoEdit && isBrowsing() && m_main->currentRow() >= 0 && !m_main->isReadOnly();
}

Status DataEntryController::trigger(const QString &name)
{
    const Action *a = m_declaration.action(name);
    if (!a || !a->run)
        return Error{QStringLiteral("Nincs ilyen művelet: %1").arg(name)};
    // Pending input is written first, so the enabled check and the action both see it.
    flushPendingEdit();
    if (!isEnabled(a->name))
        return Error{QStringLiteral("A(z) \"%1\" most nem használható.").arg(a->caption)};
    m_refusedEditor.clear();
    // The action gets the whole controller, and controlsChanged is emitted whatever the action
    // returns.
    Status s = a->run(*this);
    emit controlsChanged();
    return s;
}

// --- Check lists ----------------------------------------------------------------------------------

QStringList DataEntryController::checkListItems(const QString &name) const
{
    QStringList items;
    const Editor *e = editor(name);
    const LookupSource *source = e ? m_declaration.lookup(e->lookup) : nullptr;
    db::Dataset *lookup = e ? lookupDataset(e->lookup) : nullptr;
    if (!source || !lookup)
        return items;
    // The items are the display field of each lookup row, in row order; item i is bit i of the
    // stored value.
    const int field = lookup->fieldIndex(source->displayField);
    for (int row = 0; row < lookup->rowCount(); ++row)
        items << lookup->valueAt(row, field).toString();
    return items;
}

bool DataEntryController::isItemChecked(const QString &name, int item) const
{
    const Editor *e = editor(name);
    // A NULL field reads as 0, so then no item is checked.
    return e && forms::isItemChecked(value(e->field).toLongLong(), item);
}

Status DataEntryController::setItemChecked(const QString &name, int item, bool checked)
{
    const Editor *e = editor(name);
    if (!e)
        return Error{QStringLiteral("Nincs ilyen mező: %1").arg(name)};
    // withItemChecked() would leave the value unchanged for such an item; here it is reported as
    // an error.
    if (item < 0 || item >= maxCheckListItems)
        return Error{QStringLiteral("A lista legfeljebb %1 tételes lehet.").arg(maxCheckListItems)};
    // The new number goes through setEditorValue(), so the usual checks, reactions and rules
    // apply.
    return setEditorValue(name, withItemChecked(value(e->field).toLongLong(), item, checked));
}

// --- Reactions to the dataset ----------------------------------------------------------------

void DataEntryController::onStateChanged(db::DatasetState state)
{
    const bool editing = state == db::DatasetState::Edit || state == db::DatasetState::Insert;
    // Leaving edit state forgets the rule results, so while browsing no control is disabled by a
    // rule.
    if (!editing)
        resetRuleStates();
    emit stateChanged(state);
    emit recordChanged();
    if (editing) {
        // The editStarted hook may refuse. The edit is then cancelled, and edit() or startInsert()
        // return the refusal.
        m_editStartStatus = editStarted();
        if (!m_editStartStatus) {
            m_main->cancel();
            return;
        }
        // The rules run only after a successful start, over the fresh record.
        applyRules();
    }
    emit controlsChanged();
}

void DataEntryController::onFieldChanged(const QString &field)
{
    emit fieldChanged(field);
    // A calculated field may follow any field of the record (the asset a receipt number
    // names, say); its editors show it afresh.
    for (const CalculatedField &c : std::as_const(m_declaration.calculatedFields))
        if (c.name.compare(field, Qt::CaseInsensitive) != 0)
            emit fieldChanged(c.name);
    // Every calculated field other than the changed one is announced as changed too. Changes from
    // the user, from reactions and from rules all arrive here, and applyRules() ignores calls made
    // during a pass, a hold or default-giving.
    applyRules();
}

void DataEntryController::giveDefaults()
{
    // While defaults are given, applyRules() does nothing, so the rules see the record only once
    // it is complete.
    const QScopedValueRollback<bool> quiet(m_givingDefaults, true);
    // Boolean columns start as false, not NULL. INTEZM_ID and the declared defaults follow and may
    // override a boolean; the newRecord hook comes last.
    for (const db::DatasetField &f : m_main->fields())
        if (f.isColumn && f.type == db::FieldType::Bool)
            writeField(f.name, false);
    writeField(QStringLiteral("INTEZM_ID"), institutionId());
    for (auto it = m_declaration.defaults.cbegin(); it != m_declaration.defaults.cend(); ++it)
        writeField(it.key(), it.value());
    FormRecord record(*this);
    newRecord(record);
}

Status DataEntryController::checkBeforePost()
{
    FormRecord record(*this);
    for (const Validation &v : std::as_const(m_declaration.validations)) {
        // A check function returns its own error and may already have named the editor; the first
        // refusal stops the post.
        if (v.check) {
            if (Status s = v.check(record); !s) {
                if (m_refusedEditor.isEmpty())
                    m_refusedEditor = v.focus;
                return s;
            }
        } else if (v.refuseWhen(record)) {
            // Without a check function, refuseWhen decides, and the declared message becomes the
            // error.
            m_refusedEditor = v.focus;
            return Error{v.message};
        }
    }
    if (Status s = beforePost(record); !s)
        return s;
    // A findings row without a key gets one from nextId() just before it is written. m_keyAssigned
    // lets postOnce() clear the key again if the write fails.
    if (m_declaration.kind == WindowKind::Findings && m_main->isNull(m_declaration.keyField)) {
        auto id = db::nextId(m_database, m_declaration.updateTable, institutionId());
        if (!id)
            return id.status();
        if (!writeField(m_declaration.keyField, *id))
            return Error{QStringLiteral("A sor azonosítója nem adható meg.")};
        m_keyAssigned = true;
    }
    // A new row, or one whose order fields changed, takes a place the list must tell.
    m_savedRowMayMove = m_main->state() == db::DatasetState::Insert || m_declaration.orderFields.isEmpty()
        || std::any_of(m_declaration.orderFields.cbegin(), m_declaration.orderFields.cend(),
                       [this](const QString &field) { return m_main->isModified(field); });
    return Status::ok();
}

Status DataEntryController::repositionAfterPost()
{
    // Reset before the afterPost hook; below it is read together with m_savedRowMayMove.
    m_listChangedByPost = false;
    const Status hook = afterPost();
    // The write succeeded whatever the hook says: the saved row is read again either way, so
    // that computed columns and sub-selects are fresh. Where it may have moved, or other rows
    // changed with it, the whole list is read again and the row found at its new place (the
    // last row when it no longer belongs to the list).
    if (!m_savedRowMayMove && !m_listChangedByPost && m_main->refreshCurrentRow())
        return hook;
    // Reached when the row may have moved, when the list was marked as changed, or when re-reading
    // only the current row failed.
    const Status reread = m_main->refresh();
    // The hook's error wins; otherwise the result of the refresh is returned.
    return hook ? reread : hook;
}

void DataEntryController::applyRules()
{
    // Guards against re-entry: writes made by the rules come back through onFieldChanged(). A hold
    // or default-giving postpones the rules to one later call.
    if (!isEditing() || m_applyingRules || m_holdingRules || m_givingDefaults)
        return;
    {
        const QScopedValueRollback<bool> guard(m_applyingRules, true);
        FormRecord record(*this);
        // At most kMaxRulePasses passes run. A pass that changes no value and no enabled state
        // ends the loop; a rule clearing a field that an earlier rule read, for example, needs a
        // second pass.
        for (int pass = 0; pass < kMaxRulePasses && !m_declaration.rules.isEmpty(); ++pass) {
            m_changedInPass = false;
            for (const DependentRule &rule : std::as_const(m_declaration.rules))
                applyRule(rule, record);
            if (!m_changedInPass)
                break;
        }
    }
    // Buttons and pages may follow any value, rules or not.
    emit controlsChanged();
}

void DataEntryController::applyRule(const DependentRule &rule, FormRecord &record)
{
    // A calculation rule does its own work on the record and has no controls to switch.
    if (rule.calculation) {
        rule.calculation(record);
        return;
    }
    const bool enabled = rule.enabledWhen(record);
    for (const QString &control : rule.controls) {
        const Editor *e = editor(control);
        const QString key = controlKey(e ? e->controlName() : control);
        // Only a new or changed state counts as a change, so a pass with the same results lets the
        // loop settle.
        if (auto it = m_ruleEnabled.find(key); it == m_ruleEnabled.end() || *it != enabled) {
            m_ruleEnabled.insert(key, enabled);
            m_changedInPass = true;
        }
        // Controls that are not editors, such as buttons and pages, only get the enabled state.
        if (!e)
            continue;
        if (!enabled) {
            // A disabled editor takes the declared fixed value when there is one; otherwise it is
            // cleared if the rule asks for that.
            if (rule.valueWhenDisabled.isValid())
                record.setValue(e->field, rule.valueWhenDisabled);
            else if (rule.clearWhenDisabled)
                record.clear(e->field);
        } else if (rule.defaultWhenEnabled.isSet() && record.isEmpty(e->field)) {
            // An enabled, empty editor gets the rule's default, and an invalid default leaves it
            // empty.
            if (const QVariant v = rule.defaultWhenEnabled(record); v.isValid())
                record.setValue(e->field, v);
        }
    }
}

void DataEntryController::resetRuleStates()
{
    m_ruleEnabled.clear();
}

void DataEntryController::flushPendingEdit()
{
    // The pending-edit callback is optional.
    if (m_flushPendingEdit)
        m_flushPendingEdit();
}

// --- Hooks ----------------------------------------------------------------------------------------

Status DataEntryController::opened()
{
    // Each hook forwards to the declaration's callback when it is set. An absent hook answers ok
    // or true, or does nothing.
    return m_declaration.hooks.opened ? m_declaration.hooks.opened(*this) : Status::ok();
}

void DataEntryController::newRecord(FormRecord &record)
{
    if (m_declaration.hooks.newRecord)
        m_declaration.hooks.newRecord(record);
}

Status DataEntryController::editStarted()
{
    return m_declaration.hooks.editStarted ? m_declaration.hooks.editStarted(*this) : Status::ok();
}

Status DataEntryController::beforePost(FormRecord &)
{
    return Status::ok();
}

Status DataEntryController::afterPost()
{
    return m_declaration.hooks.afterPost ? m_declaration.hooks.afterPost(*this) : Status::ok();
}

Status DataEntryController::beforeDelete()
{
    return m_declaration.hooks.beforeDelete ? m_declaration.hooks.beforeDelete(*this) : Status::ok();
}

Status DataEntryController::afterDelete()
{
    return m_declaration.hooks.afterDelete ? m_declaration.hooks.afterDelete(*this) : Status::ok();
}

bool DataEntryController::insertConfirmed()
{
    // With no hook, inserting needs no confirmation.
    return m_declaration.hooks.insertConfirmed ? m_declaration.hooks.insertConfirmed(*this) : true;
}

Status DataEntryController::beforeCancel()
{
    return m_declaration.hooks.beforeCancel ? m_declaration.hooks.beforeCancel(*this) : Status::ok();
}

bool DataEntryController::closeRequested()
{
    return m_declaration.hooks.closeRequested ? m_declaration.hooks.closeRequested(*this) : true;
}

Status DataEntryController::deleteRelated(const QVariant &key)
{
    return m_declaration.hooks.deleteRelated ? m_declaration.hooks.deleteRelated(*this, key) : Status::ok();
}

bool DataEntryController::canClose()
{
    return m_declaration.hooks.canClose ? m_declaration.hooks.canClose(*this) : true;
}

void DataEntryController::closed()
{
    if (m_declaration.hooks.closed)
        m_declaration.hooks.closed(*this);
}

} // namespace zorvat::forms
