#pragma once

#include <core/Result.h>
#include <core/UserDialogs.h>
#include <forms/DataEntryController.h>
#include <forms/WindowOpener.h>

#include <QStringList>
#include <functional>

namespace zorvat::test {

/// Opens the windows another window asks for, headless: each is opened (an error is shown
/// as the program shows it, and then no window), handed to `whileOpen` if set, and closed.
class RecordingOpener : public forms::WindowOpener {
public:
    explicit RecordingOpener(UserDialogs &dialogs) : m_dialogs(dialogs) {}

    QStringList shown; ///< captions of the windows that opened, in order
    std::function<void(forms::DataEntryController &)> whileOpen;

    bool showModal(forms::DataEntryController &window) override
    {
        if (Status s = window.open(); !s) {
            m_dialogs.showError(s.message());
            return false;
        }
        shown << window.declaration().caption;
        if (whileOpen)
            whileOpen(window);
        window.requestClose();
        return false;
    }

private:
    UserDialogs &m_dialogs;
};

} // namespace zorvat::test
