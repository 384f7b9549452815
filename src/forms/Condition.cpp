/*
 * Implements the condition combinators and field helpers. Each helper captures its arguments in a
 * lambda that reads the record only when the condition is evaluated. The operators fold two
 * constant conditions into a constant and wrap any other pair in a new lambda.
 */
#include "Condition.h"

#include "FormRecord.h"
#include "FormValues.h"

namespace zorvat::forms {

Condition operator&&(Condition a, Condition b)
{
    // Folding keeps combinations of constants constant: true && false becomes a plain false with
    // no function.
    if (a.isConstant() && b.isConstant())
        return Condition(a.m_constant && b.m_constant);
    // The operands are moved into the lambda. The built-in && short-circuits, so b is not
    // evaluated when a is false.
    return Condition([a = std::move(a), b = std::move(b)](const FormRecord &r) { return a(r) && b(r); });
}

Condition operator||(Condition a, Condition b)
{
    if (a.isConstant() && b.isConstant())
        return Condition(a.m_constant || b.m_constant);
    // Likewise, b is not evaluated once a holds.
    return Condition([a = std::move(a), b = std::move(b)](const FormRecord &r) { return a(r) || b(r); });
}

Condition operator!(Condition a)
{
    if (a.isConstant())
        return Condition(!a.m_constant);
    return Condition([a = std::move(a)](const FormRecord &r) { return !a(r); });
}

Condition isTrue(const QString &field)
{
    return [field](const FormRecord &r) { return r.isTrue(field); };
}

Condition isFalse(const QString &field)
{
    return [field](const FormRecord &r) { return !r.isTrue(field); };
}

Condition equals(const QString &field, const QVariant &value)
{
    return [field, value](const FormRecord &r) { return sameValue(r.value(field), value); };
}

Condition notEquals(const QString &field, const QVariant &value)
{
    // Built as the negation of equals(), so its NULL handling is the exact opposite of equals().
    return !equals(field, value);
}

Condition oneOf(const QString &field, const QVariantList &values)
{
    return [field, values](const FormRecord &r) {
        const QVariant v = r.value(field);
        // Each listed value is compared by the same sameValue() rule as equals(). An empty list
        // never holds.
        return std::any_of(values.cbegin(), values.cend(), [&](const QVariant &x) { return sameValue(v, x); });
    };
}

Condition isEmpty(const QString &field)
{
    return [field](const FormRecord &r) { return r.isEmpty(field); };
}

Condition isFilled(const QString &field)
{
    return !isEmpty(field);
}

Condition greaterThan(const QString &field, double value)
{
    return [field, value](const FormRecord &r) { return r.number(field) > value; };
}

Condition lessThan(const QString &field, double value)
{
    return [field, value](const FormRecord &r) { return r.number(field) < value; };
}

Condition isEnabled(const QString &control)
{
    return [control](const FormRecord &r) { return r.isEnabled(control); };
}

Condition editing()
{
    return [](const FormRecord &r) { return r.isEditing(); };
}

Condition browsing()
{
    // Compares the dataset state directly, so every state other than Browse counts as not
    // browsing.
    return [](const FormRecord &r) { return r.state() == db::DatasetState::Browse; };
}

} // namespace zorvat::forms
