// zorvat-cli: the program's headless commands, for automation, batch runs and tests.
#include "CliCommands.h"

#include <core/ProgramFolder.h>
#include <core/Version.h>

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char **argv)
{
    // The core application is created first, because arguments() and applicationFilePath() are
    // read from it.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zorvat-cli"));
    const QStringList raw = QCoreApplication::arguments();
    // The program folder comes from the home option when one is given; otherwise it is the
    // executable's folder.
    const zorvat::ProgramFolder folder =
        zorvat::ProgramFolder::fromArguments(raw, QFileInfo(QCoreApplication::applicationFilePath()).absolutePath());
    QStringList args = zorvat::ProgramFolder::withoutHomeArgument(raw);
    // The home option has already been stripped; this drops the program name, so args starts with
    // the command.
    args.removeFirst();

    // With no command, the usage goes to stderr with code 2; "--help" or "help" sends it to stdout
    // with code 0.
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("help")) {
        std::fputs(zorvat::cli::usageText().toLocal8Bit().constData(), args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? 2 : 0;
    }
    const QString command = args.takeFirst();
    return zorvat::cli::run(command, args, folder);
}
