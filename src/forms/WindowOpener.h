#pragma once

namespace zorvat::forms {

class DataEntryController;

/// How a window opens another one (a statement its deviation lists, say) without knowing
/// about widgets: the program shows the generic window modally over the current one; tests
/// drive the controller headless.
class WindowOpener {
public:
    virtual ~WindowOpener() = default;
    /// Opens the controller (an error is shown, and then no window comes up), shows the
    /// window until it is closed and returns whether it closed with OK.
    virtual bool showModal(DataEntryController &window) = 0;
};

} // namespace zorvat::forms
