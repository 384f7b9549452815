#include "CliCommands.h"

#include "FillCommand.h"

#include <core/UserDialogs.h>
#include <core/Version.h>
#include <db/GlobalData.h>
#include <program/DemoData.h>
#include <program/ProgramCatalog.h>

#include <cstdio>

namespace zorvat::cli {

namespace {

void printOut(const QString &text)
{
    std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), stdout);
}

int fail(const QString &text)
{
    std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
    return 1;
}

/// The value after an option ("--institutions 50"), or the default.
QString option(const QStringList &arguments, const QString &name, const QString &defaultValue = {})
{
    const qsizetype i = arguments.indexOf(name);
    return i >= 0 && i + 1 < arguments.size() ? arguments.at(i + 1) : defaultValue;
}

/// Start-up without a window: settings, folders, provisioning, connection, layout, scripts.
int withStartedProgram(const ProgramFolder &folder, const std::function<int(db::GlobalData &)> &work)
{
    ConsoleDialogs dialogs(Answer::Yes, true);
    db::GlobalData global(folder, dialogs, program::programCatalog());
    if (Status s = global.start(); !s)
        return fail(s.message());
    return work(global);
}

int initCommand(const ProgramFolder &folder)
{
    return withStartedProgram(folder, [&](db::GlobalData &) {
        printOut(QStringLiteral("A program mappája kész: %1").arg(folder.root()));
        return 0;
    });
}

int demoCommand(const QStringList &arguments, const ProgramFolder &folder)
{
    bool ok = false;
    const int institutions = option(arguments, QStringLiteral("--institutions"), QStringLiteral("20")).toInt(&ok);
    if (!ok || institutions < 1)
        return fail(QStringLiteral("Hibás intézményszám: %1").arg(option(arguments, QStringLiteral("--institutions"))));
    return withStartedProgram(folder, [&](db::GlobalData &global) {
        if (Status s = program::DemoData(global.database()).write(institutions); !s)
            return fail(s.message());
        printOut(QStringLiteral("Bemutató adatok: %1 intézmény.").arg(institutions));
        return 0;
    });
}

} // namespace

QString usageText()
{
    return QStringLiteral(
        "Használat: zorvat-cli [--home MAPPA] PARANCS [...]\n"
        "\n"
        "Parancsok:\n"
        "  --version                      a program változata\n"
        "  init                           a program mappájának és adatbázisának előkészítése\n"
        "  demo [--institutions N]        bemutató adatok írása (minden sort lecserél)\n"
        "  fill SABLON.docx --data ADAT.json --out KIMENET.docx\n"
        "                                 sablon kitöltése JSON adatokból (sablonok kipróbálásához)\n"
        "\n"
        "A program mappája: --home MAPPA, vagy a ZORVAT_HOME környezeti változó, különben a program mappája.\n");
}

int run(const QString &command, const QStringList &arguments, const ProgramFolder &folder)
{
    if (command == QLatin1String("--version") || command == QLatin1String("version")) {
        printOut(fileVersionText());
        return 0;
    }
    if (command == QLatin1String("init"))
        return initCommand(folder);
    if (command == QLatin1String("demo"))
        return demoCommand(arguments, folder);
    if (command == QLatin1String("fill"))
        return runFillCommand(arguments);
    return fail(QStringLiteral("Ismeretlen parancs: %1\n\n%2").arg(command, usageText()));
}

} // namespace zorvat::cli
