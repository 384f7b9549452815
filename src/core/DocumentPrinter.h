#pragma once

#include "Result.h"

#include <QString>

namespace zorvat {

/// Sends a finished document to the machine's default printer without showing it, the
/// printing counterpart of DocumentOpener. The program passes OfficeDocumentPrinter; tests
/// pass one that records what would be printed.
class DocumentPrinter {
public:
    virtual ~DocumentPrinter() = default;

    /// Ok when documents can be printed here; otherwise the Hungarian message that says
    /// why not (asked before any document is made, so that nothing is made in vain).
    virtual Status checkAvailable() = 0;
    /// Prints one document and returns when it has been handed to the printing system.
    virtual Status printDocument(const QString &path) = 0;
};

} // namespace zorvat
