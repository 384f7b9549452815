/*
 * Puts text on the application clipboard; when there is no clipboard object, nothing happens.
 */
#include "SystemClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace zorvat::ui {

void SystemClipboard::setText(const QString &text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

} // namespace zorvat::ui
