/*
 * Implements the "fill" command. It collects a template path, a data file and an output file from
 * the arguments, loads the JSON data into a JsonDataProvider, and runs a TemplateEngine over the
 * template to save the filled copy. Wrong arguments give 2 with the usage; a load or fill failure
 * gives 1. Success prints the output's absolute path.
 */
#include "FillCommand.h"

#include <core/UserDialogs.h>
#include <docgen/JsonDataProvider.h>
#include <docgen/TemplateEngine.h>

#include <QFileInfo>

#include <cstdio>

namespace zorvat::cli {

namespace {

const QString usage = QStringLiteral("Használat: zorvat-cli fill SABLON.docx --data ADATOK.json --out KIMENET.docx");

void printLine(FILE *stream, const QString &text)
{
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stream);
    std::fflush(stream);
}

int argumentError(const QString &problem)
{
    printLine(stderr, problem);
    printLine(stderr, usage);
    return 2;
}

} // namespace

int runFillCommand(const QStringList &arguments)
{
    QString templatePath;
    QString dataPath;
    QString outputPath;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // Consumes the following argument into the target and advances i so the loop skips it. It
        // returns false when the option is the last argument.
        auto takeValue = [&](QString &into) {
            if (i + 1 >= arguments.size())
                return false;
            into = arguments.at(++i);
            return true;
        };
        if (argument == QLatin1String("--data")) {
            if (!takeValue(dataPath))
                return argumentError(QStringLiteral("A --data után meg kell adni az adatfájlt."));
        } else if (argument == QLatin1String("--out")) {
            if (!takeValue(outputPath))
                return argumentError(QStringLiteral("Az --out után meg kell adni a kimeneti fájlt."));
        } else if (argument.startsWith(QLatin1String("--data="))) {
            // The numbers 7 and 6 are the lengths of "--data=" and "--out=". An empty joined value
            // leaves the path empty, and the check after the loop refuses it.
            dataPath = argument.mid(7);
        } else if (argument.startsWith(QLatin1String("--out="))) {
            outputPath = argument.mid(6);
        } else if (argument.startsWith(QLatin1String("--"))) {
            return argumentError(QStringLiteral("Ismeretlen kapcsoló: %1").arg(argument));
        } else if (templatePath.isEmpty()) {
            templatePath = argument;
        } else {
            return argumentError(QStringLiteral("Fölösleges paraméter: %1").arg(argument));
        }
    }
    if (templatePath.isEmpty() || dataPath.isEmpty() || outputPath.isEmpty())
        return argumentError(QStringLiteral("Hiányzik a sablon, az adatfájl vagy a kimeneti fájl."));

    Result<docgen::JsonDataProvider> loaded = docgen::JsonDataProvider::fromFile(dataPath);
    if (!loaded) {
        printLine(stderr, loaded.message());
        return 1;
    }
    docgen::JsonDataProvider provider = std::move(loaded).value();
    ConsoleDialogs dialogs(Answer::No);
    // The dialogs object is local and lives through execute, so the provider's messages still have
    // somewhere to go while the engine runs.
    provider.setDialogs(&dialogs);

    docgen::TemplateEngine engine;
    engine.setTemplateFileName(templatePath);
    engine.setSaveAsFileName(outputPath);
    if (const Status status = engine.execute(provider); !status) {
        printLine(stderr, status.message());
        return 1;
    }
    // The path is made absolute, so the printed line does not depend on the working directory.
    printLine(stdout, QFileInfo(outputPath).absoluteFilePath());
    return 0;
}

} // namespace zorvat::cli
