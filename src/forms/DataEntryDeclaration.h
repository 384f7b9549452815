#pragma once

#include "Condition.h"

#include <core/Formats.h>
#include <core/Result.h>
#include <db/Dataset.h>
#include <db/DatasetModel.h>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace zorvat::forms {

class DataEntryController;
class FormRecord;

/// A grid column: field, caption, display format, hidden. ID and INTEZM_ID are always
/// hidden, whatever the declaration says.
using GridColumn = db::DatasetModel::Column;

enum class EditorKind {
    Text,      ///< one line; its length limit comes from the table's declaration
    Memo,      ///< several lines with a vertical scroll bar
    Date,      ///< "yyyy.MM.dd", no time part
    Check,     ///< a boolean; caption on the left, box right-aligned
    Lookup,    ///< a combo box listing a lookup's NEV and storing its ID
    CheckList, ///< a code group's items stored as a bit set in one integer column
    Numeric,   ///< numbers shown with a display format (",0 Ft", ",0.00 %" and the like)
};

/// The values a numeric editor accepts.
struct NumericRange {
    double minimum = 0;
    double maximum = 0;
    bool contains(double v) const { return v >= minimum && v <= maximum; }
};

namespace ranges {
inline constexpr NumericRange amount{1, 999999999};       ///< forint amounts that must be given
inline constexpr NumericRange amountOrZero{0, 999999999}; ///< forint amounts that may be 0
inline constexpr NumericRange pieces{0, 9999};            ///< counts of procedures, pieces
} // namespace ranges

/// One captioned editor of the panel, bound to a field of the main dataset.
struct Editor {
    QString field;
    QString caption;
    EditorKind kind = EditorKind::Text;
    /// Lookup and CheckList: the name of the lookup source that lists the choices.
    QString lookup;
    /// Numeric: the display format (",0 Ft" and the like); whole numbers without one.
    std::optional<formats::DisplayFormat> format;
    /// Numeric: the accepted values; anything outside is refused when typed.
    std::optional<NumericRange> range;
    /// The tab the editor sits on; empty: the panel above the tabs.
    QString page;
    /// Shown but never edited.
    bool readOnly = false;
    /// Kept on the record and in the rules but never shown.
    bool hidden = false;
    /// The name rules and validations use for this editor; the field when empty. Needed
    /// only when two editors edit one field (a check box repeated on several pages).
    QString name;
    /// Text: the length limit; 0 takes it from the table's declaration.
    int maxLength = 0;
    /// A heading shown above the editor, for a group of editors under one question.
    QString heading;
    /// Numeric: the display pattern taken from the current record whenever it is shown (the
    /// unit of the current line, say: ",0 eFt;-,0 eFt"); it takes the place of `format`.
    std::function<QString(const db::DatasetRow &)> pattern;

    QString controlName() const { return name.isEmpty() ? field : name; }

    Editor onPage(const QString &pageName) const { Editor e = *this; e.page = pageName; return e; }
    Editor named(const QString &controlName) const { Editor e = *this; e.name = controlName; return e; }
    Editor makeReadOnly() const { Editor e = *this; e.readOnly = true; return e; }
    Editor makeHidden() const { Editor e = *this; e.hidden = true; return e; }
    Editor withMaxLength(int length) const { Editor e = *this; e.maxLength = length; return e; }
    Editor withHeading(const QString &text) const { Editor e = *this; e.heading = text; return e; }
    /// Numeric: the unit written after the amount is the (trimmed) text of a field of the
    /// record, as ",0 U;-,0 U".
    Editor withUnitFrom(const QString &field) const;
};

Editor textEditor(const QString &field, const QString &caption);
Editor memoEditor(const QString &field, const QString &caption);
Editor dateEditor(const QString &field, const QString &caption);
Editor checkEditor(const QString &field, const QString &caption);
Editor lookupEditor(const QString &field, const QString &caption, const QString &lookup);
Editor checkListEditor(const QString &field, const QString &caption, const QString &lookup);
Editor numericEditor(const QString &field, const QString &caption, std::optional<formats::DisplayFormat> format,
                     std::optional<NumericRange> range = std::nullopt);

/// Rows to choose from: a lookup combo's list, a check list's items, or any other
/// read-only query the window's own code reads. Opened with the window, with IntID set.
struct LookupSource {
    QString name;
    /// The query; ":IntID" and the window's parameters are set.
    QString sql;
    QString keyField = QStringLiteral("ID");
    QString displayField = QStringLiteral("NEV");
    /// The columns the dropped-down list shows; the display field alone when empty.
    QStringList listFields;
    /// Further parameters of this query.
    QVariantMap parameters;
    /// Which rows the edited record may choose (a replacement asset already linked to
    /// another asset is not offered); every row when unset. The list still holds every row,
    /// so that any stored value is shown.
    std::function<bool(const db::DatasetRow &choice, const FormRecord &record)> offeredWhen;
};

/// The codes of one group of a code table (group × 100 + ordinal), in ascending ID order.
LookupSource codeGroupLookup(const QString &name, const QString &table, int group);

/// A tab of the editor panel. Pages named by editors but not declared are added in the
/// order the editors name them; declare a page to give it a parent or a visibility rule.
struct Page {
    QString name;
    /// A page inside another page's own tabs.
    QString parent;
    /// Evaluated in every state; a hidden page's editors are not shown.
    Condition visibleWhen;
};

/// A button of the window beside the navigator (or on a page), with its own enabling.
struct Action {
    QString name;
    QString caption;
    /// Evaluated in every state (browsing() and editing() tell them apart).
    Condition enabledWhen;
    std::function<Status(DataEntryController &)> run;
    /// The page the button sits on; empty: beside the navigator.
    QString page;
    QString hint;
    /// The editor (control name) whose row of the panel the button shares, for a button
    /// that belongs to one question; empty: with the other buttons of its page.
    QString editor;
};

/// A value a rule writes: a constant, or computed from the record. Unset: nothing.
class ValueSource {
public:
    using Function = std::function<QVariant(const FormRecord &)>;

    ValueSource() = default;
    template <typename T>
        requires(std::is_constructible_v<QVariant, T> && !std::is_invocable_v<T, const FormRecord &>
                 && !std::same_as<std::decay_t<T>, ValueSource>)
    ValueSource(T value) : m_value(QVariant(value)), m_set(true) {}
    template <typename F>
        requires(std::is_invocable_r_v<QVariant, F, const FormRecord &> && !std::same_as<std::decay_t<F>, ValueSource>)
    ValueSource(F function) : m_function(std::move(function)), m_set(true) {}

    bool isSet() const { return m_set; }
    /// The value; an invalid QVariant from a function means "nothing to write now".
    QVariant operator()(const FormRecord &record) const { return m_function ? m_function(record) : m_value; }

private:
    QVariant m_value;
    Function m_function;
    bool m_set = false;
};

/// One step of the rules that run after every change of the record while it is edited
/// (and once when editing begins), in the declared order: either the enabling of some
/// controls (editors by name, buttons, pages), or a calculation.
///
/// An enabling step sets its controls enabled while `enabledWhen` holds; a later step
/// naming the same control overrides an earlier one. While disabled, with
/// `clearWhenDisabled`, the fields of the step's editors are cleared (false for a
/// boolean, NULL otherwise, or `valueWhenDisabled` when given); while enabled, an empty
/// field (NULL, 0, "" or false) gets `defaultWhenEnabled` when one is given.
struct DependentRule {
    QStringList controls;
    Condition enabledWhen;
    bool clearWhenDisabled = false;
    QVariant valueWhenDisabled;
    ValueSource defaultWhenEnabled;
    /// A calculation step instead of an enabling one (the record may be written).
    std::function<void(FormRecord &)> calculation;
};

/// A calculation step of the rule list.
DependentRule calculationStep(std::function<void(FormRecord &)> calculation);

/// A check before a save. Either a condition that refuses with a message (and the
/// editor to show), or a function that may complete the record and returns a refusal.
struct Validation {
    Condition refuseWhen = false;
    QString message;
    QString focus;
    std::function<Status(FormRecord &)> check;
};

Validation refuseWhen(Condition condition, const QString &message, const QString &focus = {});
Validation checkRecord(std::function<Status(FormRecord &)> check);

/// What happens when the user changes a field in its editor (not when a rule, a
/// calculation or the window's code writes it): a check of the typed value, refused at
/// once (the field keeps its value), and a reaction after the value was stored, before
/// the rules run ("checking Found also checks In use").
struct FieldReaction {
    QString field;
    std::function<Status(FormRecord &, const QVariant &)> accept;
    std::function<void(FormRecord &)> changed;
};

/// How the grid draws a row (settled rows green, checked rows bold).
struct GridRowStyle {
    bool bold = false;
    /// 0xRRGGBB; the grid's own colours when unset.
    std::optional<quint32> background;
    /// 0xRRGGBB of the text; the grid's own colour when unset.
    std::optional<quint32> foreground;
};

/// A field of the main dataset computed from its row.
struct CalculatedField {
    QString name;
    db::FieldType type = db::FieldType::Text;
    db::Dataset::Calculation calculation;
};

enum class WindowKind {
    Standard,
    /// A findings window: a new row takes its ID from NextID at its first save, and Enter
    /// stays a line break in memo editors.
    Findings,
};

/// Window-specific code, where a declaration is not enough. Each may be left empty.
struct DataEntryHooks {
    /// After the datasets opened (reading the window's own state, say).
    std::function<Status(DataEntryController &)> opened;
    /// A new record's further defaults (after INTEZM_ID, booleans false and `defaults`).
    std::function<void(FormRecord &)> newRecord;
    /// After editing or inserting began, before the rules run; an error ends the edit.
    std::function<Status(DataEntryController &)> editStarted;
    /// After a successful write (a stored procedure that recomputes the row, say), before
    /// the list is read again.
    std::function<Status(DataEntryController &)> afterPost;
    /// Before a new row starts: false abandons the insert silently (a question answered No).
    std::function<bool(DataEntryController &)> insertConfirmed;
    /// Before the delete question; an error refuses the delete.
    std::function<Status(DataEntryController &)> beforeDelete;
    std::function<Status(DataEntryController &)> afterDelete;
    /// Before an edit is discarded (Cancel, or closing the window); an error is shown and
    /// the edit goes on (a line whose findings were already stored must be saved).
    std::function<Status(DataEntryController &)> beforeCancel;
    /// When the window is about to close, after an unsaved edit was discarded; may ask
    /// through the dialogs. False keeps the window open.
    std::function<bool(DataEntryController &)> canClose;
    /// When the window is asked to close, before an unsaved edit is discarded; may ask
    /// through the dialogs. False keeps the window open with the edit as it is.
    std::function<bool(DataEntryController &)> closeRequested;
    /// Inside the delete's transaction, after the row went: deletes or clears what refers
    /// to it (the deleted row's key is given). An error rolls the whole delete back.
    std::function<Status(DataEntryController &, const QVariant &key)> deleteRelated;
    /// When the window closes.
    std::function<void(DataEntryController &)> closed;
};

/// Everything a data-entry window states about itself: what a scheme writes for each of
/// its windows. The generic controller and widgets do the rest.
///
///     DataEntryDeclaration d{
///         .caption = "Eltérő székhelyű tanműhelyek ...",
///         .sql = "select * from TANMLETSZ where INTEZM_ID=:IntID order by ID",
///         .updateTable = "TANMLETSZ",
///         .columns = {{"LETSZAM", "Létszám", formats::DisplayFormat::Persons}},
///         .editors = {numericEditor("LETSZAM", "Létszám:", formats::DisplayFormat::Persons, ranges::amount)},
///     };
///
/// Members are listed in the order designated initialisers must follow.
struct DataEntryDeclaration {
    QString caption;
    /// The main dataset: the institution's rows of one table ("... where INTEZM_ID=:IntID
    /// order by ..."); IntID is the current institution.
    QString sql;
    QString updateTable;
    QString keyField = QStringLiteral("ID");
    /// Whether rows may be added by hand (Insert and Append); may be a rule.
    Condition insertAllowed = true;
    /// The fields the list is ordered by, in a window whose saves change only the saved row:
    /// a save that changes none of them reads only that row again, in its place (a long
    /// list is not read again to find it). Without them every save reads the list again.
    QStringList orderFields;
    /// Whether rows may be deleted (the Delete button); false for lists whose rows come
    /// from elsewhere.
    Condition deleteAllowed = true;
    /// The question asked before a delete; empty: the standard "Törli a rekordot?".
    QString deleteQuestion;
    /// Without columns the grid shows every field.
    QList<GridColumn> columns;
    /// The column typing in the grid searches (the first row starting with the typed text).
    QString searchField;
    QList<Page> pages;
    QList<Editor> editors;
    QList<LookupSource> lookups;
    /// Defaults of a new record besides INTEZM_ID and the booleans (which are automatic).
    QVariantMap defaults;
    QList<DependentRule> rules;
    QList<Validation> validations;
    QList<FieldReaction> reactions;
    QList<Action> actions;
    QList<CalculatedField> calculatedFields;
    std::function<GridRowStyle(const db::DatasetRow &)> rowStyle;
    /// The action a double-click on a grid row runs (the row is current by then); none when empty.
    QString doubleClickAction;
    /// Field types neither the catalogue nor the result tells (a sub-select's date).
    QHash<QString, db::FieldType> fieldTypes;
    /// Further parameters of every query (set by the parent window).
    QVariantMap parameters;
    WindowKind kind = WindowKind::Standard;
    bool showGrid = true;
    bool showNavigator = true;
    /// Starts editing the current row as soon as the window opens (a statement window
    /// over one row).
    bool editOnOpen = false;
    /// Typing into an editor while browsing starts editing the current row, for a window
    /// without a navigator whose own button saves.
    bool autoEdit = false;
    /// The editors on no page sit under the tabs instead of above them (a statement's
    /// closing explanation).
    bool editorsBelowPages = false;
    DataEntryHooks hooks;

    /// The editor with this control name (or field); nullptr when there is none.
    const Editor *editor(const QString &name) const;
    const LookupSource *lookup(const QString &name) const;
    const Action *action(const QString &name) const;
    const Page *page(const QString &name) const;
    /// The pages in order: the declared ones, then those only editors name.
    QList<Page> allPages() const;
};

} // namespace zorvat::forms
