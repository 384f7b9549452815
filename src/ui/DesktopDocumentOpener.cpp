/*
 * Opens a document by turning its local path into a file URL for QDesktopServices.
 */
#include "DesktopDocumentOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace zorvat::ui {

void DesktopDocumentOpener::openDocument(const QString &path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace zorvat::ui
