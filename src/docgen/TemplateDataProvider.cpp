/*
 * Supplies the default provider answers: every token question goes unanswered, and a failure
 * recorded by fail() is handed out once.
 */
#include "TemplateDataProvider.h"

namespace zorvat::docgen {

std::optional<QString> TemplateDataProvider::tokenValue(const QString &)
{
    return std::nullopt;
}

std::optional<QString> TemplateDataProvider::fieldValue(const QString &)
{
    return std::nullopt;
}

std::optional<bool> TemplateDataProvider::rowCommand(const QString &, const QString &)
{
    return std::nullopt;
}

std::optional<bool> TemplateDataProvider::condition(const QString &)
{
    return std::nullopt;
}

// With no earlier fail() this returns a default Error. The reset makes hasFailed() false until the
// next fail().
Error TemplateDataProvider::takeFailure()
{
    Error error = m_failure.value_or(Error{});
    m_failure.reset();
    return error;
}

} // namespace zorvat::docgen
