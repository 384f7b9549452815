#pragma once

#include <core/UserDialogs.h>

#include <QList>
#include <QStringList>

namespace zorvat::test {

/// Dialogs that remember what they were asked to show and answer questions from a queue.
class RecordingDialogs : public UserDialogs {
public:
    QStringList errors;
    QStringList informations;
    QStringList questions;
    QStringList statuses;
    QList<Answer> answers; ///< consumed in order; Yes when empty
    int statusHidden = 0;

    void showError(const QString &text) override { errors << text; }
    void showInformation(const QString &text) override { informations << text; }
    Answer ask(const QString &question, QuestionButtons) override
    {
        questions << question;
        return answers.isEmpty() ? Answer::Yes : answers.takeFirst();
    }
    void showStatus(const QString &message) override { statuses << message; }
    void hideStatus() override { ++statusHidden; }
};

} // namespace zorvat::test
