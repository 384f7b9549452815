#pragma once

#include <QVariant>

namespace zorvat::forms {

/// Whether two field values are the same for the rules: NULL equals only NULL, numbers
/// compare by value whatever their type (5, 5.0, true as 1), texts exactly.
bool sameValue(const QVariant &a, const QVariant &b);

/// True for the numeric and boolean value types.
bool isNumericValue(const QVariant &value);

} // namespace zorvat::forms
