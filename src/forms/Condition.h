#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <concepts>
#include <functional>

namespace zorvat::forms {

class FormRecord;

/// A yes/no question about the record a data-entry window shows: which editors are
/// enabled, which buttons work, when a save is refused. Built from the small helpers below
/// and combined with &&, || and !, or written as a lambda over the record:
///
///     isTrue("DT_VOLTKOZBESZ") && equals("DT_KOZBTIP_ID", 102)
///     [](const FormRecord &r) { return r.integer("DT_KOZBTV4_ID") % 100 == 2; }
///
/// A default-constructed condition holds; `true` and `false` convert to a constant one.
class Condition {
public:
    using Function = std::function<bool(const FormRecord &)>;

    Condition() = default;
    template <typename B>
        requires std::same_as<B, bool>
    Condition(B constant) : m_constant(constant) {}
    template <typename F>
        requires std::is_invocable_r_v<bool, F, const FormRecord &> && (!std::same_as<std::decay_t<F>, Condition>)
    Condition(F function) : m_function(std::move(function)) {}

    bool operator()(const FormRecord &record) const { return m_function ? m_function(record) : m_constant; }
    /// True for a constant condition (no function).
    bool isConstant() const { return !m_function; }

    friend Condition operator&&(Condition a, Condition b);
    friend Condition operator||(Condition a, Condition b);
    friend Condition operator!(Condition a);

private:
    Function m_function;
    bool m_constant = true;
};

/// The field is true (a NULL boolean is false).
Condition isTrue(const QString &field);
/// The field is false or NULL.
Condition isFalse(const QString &field);
/// The field equals the value (numbers by value, texts case-sensitively; NULL only NULL).
Condition equals(const QString &field, const QVariant &value);
Condition notEquals(const QString &field, const QVariant &value);
/// The field equals one of the values.
Condition oneOf(const QString &field, const QVariantList &values);
/// NULL, 0, an empty text or false: what an unfilled editor holds.
Condition isEmpty(const QString &field);
Condition isFilled(const QString &field);
/// Numeric comparisons; NULL reads as 0.
Condition greaterThan(const QString &field, double value);
Condition lessThan(const QString &field, double value);
/// An editor, button or page is enabled at this point of the rule list.
Condition isEnabled(const QString &control);
/// The record is being edited or inserted.
Condition editing();
/// The window is browsing (no edit in progress).
Condition browsing();

} // namespace zorvat::forms
