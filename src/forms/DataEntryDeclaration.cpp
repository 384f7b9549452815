/*
 * Provides the factory functions that build editors, lookup sources, rule steps and validations
 * for a data-entry declaration, and the lookups a declaration answers by name. Each factory starts
 * from a default-constructed value and fills only the members its arguments name. The builder
 * methods on Editor copy the editor and change one member, so calls can be chained. The by-name
 * lookups search the declaration's lists in order, ignoring case, and return a pointer into those
 * lists, or nullptr when nothing matches.
 */
#include "DataEntryDeclaration.h"

namespace zorvat::forms {

namespace {

Editor makeEditor(const QString &field, const QString &caption, EditorKind kind)
{
    Editor e;
    e.field = field;
    e.caption = caption;
    e.kind = kind;
    return e;
}

// Searches in list order and returns the first match, so a duplicate name later in the list is
// never found. The pointer refers into `items` and stays valid only while that list is unchanged.
template <typename T>
const T *findByName(const QList<T> &items, const QString &name, QString (*nameOf)(const T &))
{
    for (const T &item : items)
        if (nameOf(item).compare(name, Qt::CaseInsensitive) == 0)
            return &item;
    return nullptr;
}

} // namespace

Editor Editor::withUnitFrom(const QString &unitField) const
{
    Editor e = *this;
    // The lambda captures the unit field's name by value and reads the field each time the pattern
    // is asked for. The unit therefore follows the current row.
    e.pattern = [unitField](const db::DatasetRow &row) {
        const QString unit = row.value(unitField).toString().trimmed();
        // Every '*' is replaced by the unit. For example, a field holding "eFt " is trimmed to
        // "eFt" and gives ",0 eFt;-,0 eFt", a positive and a negative section.
        return QStringLiteral(",0 *;-,0 *").replace(QLatin1Char('*'), unit);
    };
    return e;
}

Editor textEditor(const QString &field, const QString &caption)
{
    return makeEditor(field, caption, EditorKind::Text);
}

Editor memoEditor(const QString &field, const QString &caption)
{
    return makeEditor(field, caption, EditorKind::Memo);
}

Editor dateEditor(const QString &field, const QString &caption)
{
    return makeEditor(field, caption, EditorKind::Date);
}

Editor checkEditor(const QString &field, const QString &caption)
{
    return makeEditor(field, caption, EditorKind::Check);
}

Editor lookupEditor(const QString &field, const QString &caption, const QString &lookup)
{
    Editor e = makeEditor(field, caption, EditorKind::Lookup);
    e.lookup = lookup;
    return e;
}

Editor checkListEditor(const QString &field, const QString &caption, const QString &lookup)
{
    Editor e = makeEditor(field, caption, EditorKind::CheckList);
    e.lookup = lookup;
    return e;
}

Editor numericEditor(const QString &field, const QString &caption, std::optional<formats::DisplayFormat> format,
                     std::optional<NumericRange> range)
{
    Editor e = makeEditor(field, caption, EditorKind::Numeric);
    e.format = format;
    e.range = range;
    return e;
}

LookupSource codeGroupLookup(const QString &name, const QString &table, int group)
{
    LookupSource s;
    s.name = name;
    // The table name is spliced into the text, while the group is bound through the Csoport
    // parameter. For example, group 3 selects the rows whose CSOPORT is 3, in ID order.
    s.sql = QStringLiteral("select * from %1 where CSOPORT=:Csoport order by ID").arg(table);
    s.parameters.insert(QStringLiteral("Csoport"), group);
    return s;
}

DependentRule calculationStep(std::function<void(FormRecord &)> calculation)
{
    DependentRule r;
    r.calculation = std::move(calculation);
    return r;
}

Validation refuseWhen(Condition condition, const QString &message, const QString &focus)
{
    Validation v;
    v.refuseWhen = std::move(condition);
    v.message = message;
    v.focus = focus;
    return v;
}

Validation checkRecord(std::function<Status(FormRecord &)> check)
{
    Validation v;
    v.check = std::move(check);
    return v;
}

const Editor *DataEntryDeclaration::editor(const QString &name) const
{
    // The control name is tried first and then the field. An editor renamed with named() can
    // therefore still be found by its field when no other editor claims that name.
    if (const Editor *e = findByName<Editor>(editors, name, [](const Editor &x) { return x.controlName(); }))
        return e;
    return findByName<Editor>(editors, name, [](const Editor &x) { return x.field; });
}

const LookupSource *DataEntryDeclaration::lookup(const QString &name) const
{
    return findByName<LookupSource>(lookups, name, [](const LookupSource &x) { return x.name; });
}

const Action *DataEntryDeclaration::action(const QString &name) const
{
    return findByName<Action>(actions, name, [](const Action &x) { return x.name; });
}

const Page *DataEntryDeclaration::page(const QString &name) const
{
    return findByName<Page>(pages, name, [](const Page &x) { return x.name; });
}

QList<Page> DataEntryDeclaration::allPages() const
{
    QList<Page> out = pages;
    // The lambda captures `out` by reference, so pages appended earlier in the loops count as
    // known. A page named by several editors is then added only once.
    auto known = [&out](const QString &name) {
        return std::any_of(out.cbegin(), out.cend(),
                           [&](const Page &p) { return p.name.compare(name, Qt::CaseInsensitive) == 0; });
    };
    // Editors are scanned before actions. A page named only by an action therefore comes after
    // every page that editors introduce.
    for (const Editor &e : editors)
        if (!e.page.isEmpty() && !known(e.page))
            out << Page{e.page, {}, {}};
    for (const Action &a : actions)
        if (!a.page.isEmpty() && !known(a.page))
            out << Page{a.page, {}, {}};
    return out;
}

} // namespace zorvat::forms
