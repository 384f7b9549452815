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
