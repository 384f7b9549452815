/*
 * Console version of the dialog interface. Every message goes to standard error with its line
 * breaks normalised. Quiet mode silences everything except errors, and questions return the answer
 * fixed at construction.
 */
#include "UserDialogs.h"

#include "TextHelpers.h"

#include <cstdio>

namespace zorvat {

namespace {
void printLine(const QString &text)
{
    std::fputs(withLineFeeds(text).toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
}
} // namespace

void ConsoleDialogs::showError(const QString &text) { printLine(text); }

void ConsoleDialogs::showInformation(const QString &text)
{
    if (!m_quiet)
        printLine(text);
}

Answer ConsoleDialogs::ask(const QString &question, QuestionButtons)
{
    if (!m_quiet)
        printLine(question + (m_answer == Answer::Yes ? QStringLiteral(" -> Igen") : QStringLiteral(" -> Nem")));
    return m_answer;
}

void ConsoleDialogs::showStatus(const QString &message)
{
    if (!m_quiet)
        printLine(message);
}

} // namespace zorvat
