// Printing through LibreOffice: the command it runs, its failures, and the message where
// LibreOffice is not installed. A small script stands in for LibreOffice and writes down
// its arguments.
#include "TempFolder.h"
#include "TestHelpers.h"

#include <core/OfficeDocumentPrinter.h>

#include <QFile>

using namespace zorvat;

namespace {

// A stand-in for soffice that records its arguments one per line and exits with `code`.
QString fakeOffice(const test::TempFolder &folder, int code)
{
    const QString script = folder.filePath(QStringLiteral("soffice"));
    const QString log = folder.filePath(QStringLiteral("args.txt"));
    folder.write(QStringLiteral("soffice"),
                 QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '%1'; done\necho 'no printer' \nexit %2\n")
                     .arg(log)
                     .arg(code)
                     .toUtf8());
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    return script;
}

// A stand-in for lpstat that answers `text` and exits with `code`.
QString fakeLpstat(const test::TempFolder &folder, const QString &text, int code)
{
    const QString script = folder.filePath(QStringLiteral("lpstat"));
    folder.write(QStringLiteral("lpstat"), QStringLiteral("#!/bin/sh\necho '%1'\nexit %2\n").arg(text).arg(code).toUtf8());
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    return script;
}

} // namespace

TEST(OfficeDocumentPrinterTest, WithoutLibreOfficeBothAnswerTheMessage)
{
    OfficeDocumentPrinter printer({QStringLiteral("zorvat-no-such-office"), QStringLiteral("/nonexistent/soffice")});
    EXPECT_TRUE(printer.program().isEmpty());
    const Status available = printer.checkAvailable();
    ASSERT_FALSE(available);
    EXPECT_EQ(available.message(), OfficeDocumentPrinter::noOfficeMessage());
    EXPECT_TRUE(available.message().contains(QStringLiteral("LibreOffice"))) << available.message().toStdString();
    EXPECT_EQ(printer.printDocument(QStringLiteral("/tmp/x.docx")).message(), OfficeDocumentPrinter::noOfficeMessage());
}

TEST(OfficeDocumentPrinterTest, PrintsTheDocumentHeadlessOnTheDefaultPrinter)
{
    test::TempFolder folder;
    const QString office = fakeOffice(folder, 0);
    // A name with a blank and a quote stays one argument.
    const QString document = folder.write(QStringLiteral("2_007_Feljegyzes 'a'.docx"), "doc");
    OfficeDocumentPrinter printer({QStringLiteral("zorvat-no-such-office"), office});
    printer.setPrinterQuery(fakeLpstat(folder, QStringLiteral("system default destination: Iroda"), 0));
    EXPECT_EQ(printer.program(), office);
    ASSERT_OK(printer.checkAvailable());
    ASSERT_OK(printer.printDocument(document));
    EXPECT_EQ(QString::fromUtf8(folder.read(QStringLiteral("args.txt"))),
              QStringLiteral("--headless\n--norestore\n-p\n%1\n").arg(document));
}

TEST(OfficeDocumentPrinterTest, FailuresAreErrors)
{
    test::TempFolder folder;
    const QString document = folder.write(QStringLiteral("a.docx"), "doc");
    const QString office = fakeOffice(folder, 3);
    OfficeDocumentPrinter printer({office});
    const Status failed = printer.printDocument(document);
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.message().contains(QStringLiteral("a.docx"))) << failed.message().toStdString();
    EXPECT_TRUE(failed.message().contains(QStringLiteral("no printer"))) << failed.message().toStdString();

    const Status missing = printer.printDocument(folder.filePath(QStringLiteral("missing.docx")));
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.message().contains(QStringLiteral("nem található"))) << missing.message().toStdString();
}

struct PrintingSystemCase {
    const char *answer; ///< nullptr: no lpstat at all
    int code;
    bool available;
    QString (*message)();
};

// LibreOffice reports success even without a printer: the printing system is asked for
// its default printer first, and its absence is told in Hungarian.
TEST(OfficeDocumentPrinterTest, WithoutAPrintingSystemOrDefaultPrinterNothingIsPrinted)
{
    const PrintingSystemCase cases[] = {
        {"system default destination: Iroda", 0, true, nullptr},
        {"no system default destination", 0, false, &OfficeDocumentPrinter::noDefaultPrinterMessage},
        {"lpstat: Scheduler is not running.", 1, false, &OfficeDocumentPrinter::noDefaultPrinterMessage},
        {nullptr, 0, false, &OfficeDocumentPrinter::noPrintingSystemMessage},
    };
    for (const PrintingSystemCase &c : cases) {
        SCOPED_TRACE(c.answer ? c.answer : "no lpstat");
        test::TempFolder folder;
        OfficeDocumentPrinter printer({fakeOffice(folder, 0)});
        printer.setPrinterQuery(c.answer ? fakeLpstat(folder, QString::fromUtf8(c.answer), c.code)
                                         : folder.filePath(QStringLiteral("nincs-lpstat")));
        const Status available = printer.checkAvailable();
        EXPECT_EQ(bool(available), c.available) << available.message().toStdString();
        if (!c.available)
            EXPECT_EQ(available.message(), c.message());
    }
}
