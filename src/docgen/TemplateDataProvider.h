#pragma once

#include <core/Result.h>

#include <QString>

#include <optional>

namespace zorvat::docgen {

/// Answers the tokens of a template while TemplateEngine fills it. A report implements it
/// over its row sources and named conditions. A method left as it is here behaves as if
/// nobody answered (each brief says what the engine then does).
///
///     class InspectionReport : public TemplateDataProvider {
///     public:
///         std::optional<QString> tokenValue(const QString &token) override;        // {INT_NEV}
///         std::optional<QString> fieldValue(const QString &field) override;        // {F MR.NEV}
///         std::optional<bool> rowCommand(const QString &source,
///                                        const QString &command) override;         // {T MR NEXT}
///         std::optional<bool> condition(const QString &name) override;             // {D NEMVOLT13}
///     };
///
/// A handler that cannot go on calls fail(); the engine stops at once, writes nothing and
/// returns that error.
class TemplateDataProvider {
public:
    virtual ~TemplateDataProvider() = default;

    /// Plain tokens {NAME} (the text between the markers, blanks kept) and W tokens.
    /// nullopt leaves the token in the document.
    virtual std::optional<QString> tokenValue(const QString &token);
    /// {F source.FIELD}: the argument without the blanks around it. nullopt leaves the token.
    virtual std::optional<QString> fieldValue(const QString &field);
    /// {P|T|t source command}: true while there is a record to emit; the provider moves
    /// to the next record itself, and at the end answers false (and starts over the next
    /// time it is asked). nullopt removes the token and repeats nothing.
    virtual std::optional<bool> rowCommand(const QString &source, const QString &command);
    /// {D condition}: true removes everything up to and with the next {D END}.
    /// nullopt or false removes only the token.
    virtual std::optional<bool> condition(const QString &name);

    /// Once, before the first token.
    virtual void beforeFill() {}
    /// Before each command token (B, D, F, P, T, t, W) is handled; progress displays step here.
    virtual void commandTokenFound() {}
    /// After the last token, before the document is written.
    virtual void beforeSave() {}
    /// Asked before every token; true stops the fill, which then writes nothing.
    virtual bool isCancelRequested() const { return false; }
    /// A fault of the template that does not stop the document (a start marker without an
    /// end marker): the Hungarian text for the template's author.
    virtual void templateWarning(const QString &message) { Q_UNUSED(message); }

    /// Stops the fill with an error (Hungarian text for the user).
    void fail(const QString &message) { m_failure = Error{message}; }
    bool hasFailed() const { return m_failure.has_value(); }
    /// The error given to fail(), and forgets it.
    Error takeFailure();

private:
    std::optional<Error> m_failure;
};

} // namespace zorvat::docgen
