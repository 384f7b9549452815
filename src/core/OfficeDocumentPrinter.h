#pragma once

#include "DocumentPrinter.h"

#include <QStringList>

namespace zorvat {

/// Prints documents on the default printer through LibreOffice without a window
/// ("soffice --headless -p FILE"): the command returns once the document has been handed
/// to the printing system, so no waiting on a guess is needed after it.
///
/// LibreOffice hands the document to the printing system and reports success even where
/// there is no printer, so checkAvailable() also asks the printing system (CUPS, through
/// "lpstat -d") for its default printer: without LibreOffice, without a printing system or
/// without a default printer it answers with a Hungarian message, and no document is made
/// in vain. While the command runs, pending events are let through, so that a progress
/// window stays painted and its "Megszakít" can be pressed.
class OfficeDocumentPrinter : public DocumentPrinter {
public:
    /// programs: the commands tried in order, by name on the PATH or as a full path.
    explicit OfficeDocumentPrinter(QStringList programs = {QStringLiteral("soffice"), QStringLiteral("libreoffice")});

    Status checkAvailable() override;
    Status printDocument(const QString &path) override;

    /// The program found, empty when none of them is installed.
    QString program() const;
    /// The program that names the default printer ("lpstat", by name or full path).
    void setPrinterQuery(const QString &program) { m_printerQuery = program; }
    /// Longest wait for one document, in milliseconds (default two minutes).
    void setTimeout(int milliseconds) { m_timeout = milliseconds; }

    static QString noOfficeMessage();
    static QString noPrintingSystemMessage();
    static QString noDefaultPrinterMessage();

private:
    QStringList m_programs;
    QString m_printerQuery = QStringLiteral("lpstat");
    int m_timeout = 120000;
};

} // namespace zorvat
