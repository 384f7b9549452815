#pragma once

#include <forms/WindowOpener.h>

class QWidget;

namespace zorvat::ui {

/// Opens a window from another one: the generic data-entry window, shown modally over the
/// window that is up (or over the given owner when none is).
class ModalWindowOpener : public forms::WindowOpener {
public:
    explicit ModalWindowOpener(QWidget *fallbackOwner) : m_fallbackOwner(fallbackOwner) {}
    bool showModal(forms::DataEntryController &window) override;

private:
    QWidget *m_fallbackOwner;
};

} // namespace zorvat::ui
