/*
 * Runs a data-entry controller in the generic modal window, over the active modal widget or else
 * the fallback owner, and reports whether it was accepted.
 */
#include "ModalWindowOpener.h"

#include "DataEntryWindow.h"

#include <QApplication>

namespace zorvat::ui {

bool ModalWindowOpener::showModal(forms::DataEntryController &window)
{
    QWidget *owner = QApplication::activeModalWidget();
    return DataEntryWindow::runModal(window, owner ? owner : m_fallbackOwner) == QDialog::Accepted;
}

} // namespace zorvat::ui
