#pragma once

#include <QString>

namespace zorvat {

/// Opens a finished document for the user in the machine's default application for its
/// type. The program passes the desktop's opener; headless runs and tests pass none.
class DocumentOpener {
public:
    virtual ~DocumentOpener() = default;
    virtual void openDocument(const QString &path) = 0;
};

} // namespace zorvat
