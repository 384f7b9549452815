// A stand-alone "zorvat-cli fill" for measuring a whole fill process until the command is
// wired into zorvat-cli: docgen-fill TEMPLATE.docx --data DATA.json --out OUT.docx
#include "../src/cli/FillCommand.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return zorvat::cli::runFillCommand(QCoreApplication::arguments().mid(1));
}
