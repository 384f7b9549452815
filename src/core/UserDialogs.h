#pragma once

#include <QString>

namespace zorvat {

/// The answers a question can get; only Yes goes on.
enum class Answer { Yes, No, Cancel };
enum class QuestionButtons { YesNo, YesNoCancel };

/// How code below the widget layer speaks to the user: error and information boxes,
/// questions, and the "Program status" box shown during long work. The ui layer
/// implements it with message boxes; headless runs and tests inject their own.
class UserDialogs {
public:
    virtual ~UserDialogs() = default;
    virtual void showError(const QString &text) = 0;
    virtual void showInformation(const QString &text) = 0;
    virtual Answer ask(const QString &question, QuestionButtons buttons = QuestionButtons::YesNo) = 0;
    virtual void showStatus(const QString &message) = 0;
    virtual void hideStatus() = 0;
};

/// Headless dialogs: messages go to standard error, questions get a fixed answer.
class ConsoleDialogs : public UserDialogs {
public:
    explicit ConsoleDialogs(Answer fixedAnswer = Answer::Yes, bool quiet = false)
        : m_answer(fixedAnswer), m_quiet(quiet) {}
    void showError(const QString &text) override;
    void showInformation(const QString &text) override;
    Answer ask(const QString &question, QuestionButtons buttons) override;
    void showStatus(const QString &message) override;
    void hideStatus() override {}

private:
    Answer m_answer;
    bool m_quiet;
};

} // namespace zorvat
