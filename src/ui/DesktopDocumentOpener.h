#pragma once

#include <core/DocumentOpener.h>

namespace zorvat::ui {

/// Opens a finished document in the desktop's default application for its type.
class DesktopDocumentOpener : public DocumentOpener {
public:
    void openDocument(const QString &path) override;
};

} // namespace zorvat::ui
