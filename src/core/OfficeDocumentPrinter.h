#pragma once

#include "DocumentPrinter.h"

#include <QStringList>

namespace zorvat {

/// Prints documents on the default printer through LibreOffice without a window
/// ("soffice --headless -p FILE"): the command returns once the document has been handed
/// to the printing system, so no waiting on a guess is needed after it.
///
/// Where LibreOffice is not installed, checkAvailable() and printDocument() answer with
/// noOfficeMessage(). While the command runs, pending events are let through, so that a
/// progress window stays painted and its "Megszakít" can be pressed.
class OfficeDocumentPrinter : public DocumentPrinter {
public:
    /// programs: the commands tried in order, by name on the PATH or as a full path.
    explicit OfficeDocumentPrinter(QStringList programs = {QStringLiteral("soffice"), QStringLiteral("libreoffice")});

    Status checkAvailable() override;
    Status printDocument(const QString &path) override;

    /// The program found, empty when none of them is installed.
    QString program() const;
    /// Longest wait for one document, in milliseconds (default two minutes).
    void setTimeout(int milliseconds) { m_timeout = milliseconds; }

    static QString noOfficeMessage();

private:
    QStringList m_programs;
    int m_timeout = 120000;
};

} // namespace zorvat
