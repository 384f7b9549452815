/*
 * Implements the headless "document" command. It parses the options after the word "document",
 * resolves every name through the program's report list, opens the database once, and builds one
 * report context (institution, its contract flags, the user's name) that each document copies.
 * Documents with a notes list go through NotesListController; all others are created as reports
 * and made by DocumentMaker. Output paths go to standard output one per line; wrong arguments
 * print the usage and give 2, later failures give 1. The context must be complete before makeOne
 * runs, because each call works on its own copy of it.
 */
#include "DocumentCommand.h"

#include <core/HeadlessProgress.h>
#include <core/ProgramFolder.h>
#include <core/UserDialogs.h>
#include <db/GlobalData.h>
#include <db/Dataset.h>
#include <docgen/DocumentMaker.h>
#include <docgen/NotesListController.h>
#include <docgen/Report.h>
#include <docgen/TaskRows.h>
#include <program/ProgramCatalog.h>
#include <program/ProgramReports.h>
#include <session/InstitutionSelection.h>

#include <QSqlQuery>

#include <cstdio>

namespace zorvat::cli {

namespace {

const QString usage = QStringLiteral(
    "Használat: zorvat-cli [--home MAPPA] document NÉV [NÉV...] [--institution ID] [--tag N] [--note ID] [--user LOGIN]\n"
    "  (az intézményenkénti dokumentumokhoz kell --institution; az összesítések (O...) minden intézményről szólnak)");

void printLine(FILE *stream, const QString &text)
{
    // The newline is added before the UTF-8 conversion, so each message is written in one call.
    // The flush makes each line appear at once, so paths on stdout and errors on stderr keep the
    // order they were written in when both go to one place.
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stream);
    std::fflush(stream);
}

// Exit code 2 marks wrong arguments. The usage text follows the problem so the caller sees both.
int argumentError(const QString &problem)
{
    printLine(stderr, problem);
    printLine(stderr, usage);
    return 2;
}

// Exit code 1 marks a failure after the arguments were accepted.
int failure(const QString &text)
{
    printLine(stderr, text);
    return 1;
}

// For institutionId, -1 means no --institution was given. makeOne and runDocumentCommand test for
// that with < 0.
struct Arguments {
    QStringList names;
    int institutionId = -1;
    int tag = -1; // -1: not given
    int note = -1; // -1: not given
    QString user;
};

/// The arguments, or the text of what is wrong with them.
std::variant<Arguments, QString> parse(const QStringList &arguments)
{
    // Options and names may come in any order. Each option may appear more than once; the last
    // value wins.
    Arguments parsed;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // Handles both "--opt value" and "--opt=value". In the separate form it consumes the next
        // argument by advancing i, so the loop skips that argument; it gives nullopt when the
        // option is last. In the joined form it returns the text after '='; for example, "--tag=3"
        // gives mid(6) = "3".
        auto valueOf = [&](const QString &option) -> std::optional<QString> {
            if (argument == option)
                return i + 1 < arguments.size() ? std::optional<QString>(arguments.at(++i)) : std::nullopt;
            return argument.mid(option.size() + 1);
        };
        // Matches only the bare option or the option followed by '='. So "--tagx" is not taken for
        // "--tag" and falls to the unknown-option branch.
        auto is = [&](const QString &option) {
            return argument == option || argument.startsWith(option + QLatin1Char('='));
        };
        // Writes into the field only when the text parses, so a bad value leaves the default. A
        // missing value (nullopt) counts as a failure.
        auto number = [](const std::optional<QString> &text, int *into) {
            bool ok = false;
            const int value = text ? text->toInt(&ok) : 0;
            if (ok)
                *into = value;
            return ok;
        };
        if (is(QStringLiteral("--institution"))) {
            const auto value = valueOf(QStringLiteral("--institution"));
            if (!number(value, &parsed.institutionId))
                return QStringLiteral("Hibás intézmény-azonosító: %1").arg(value.value_or(QString()));
        } else if (is(QStringLiteral("--tag"))) {
            const auto value = valueOf(QStringLiteral("--tag"));
            if (!number(value, &parsed.tag))
                return QStringLiteral("Hibás változat (--tag): %1").arg(value.value_or(QString()));
        } else if (is(QStringLiteral("--note"))) {
            const auto value = valueOf(QStringLiteral("--note"));
            // Negative notes are refused because -1 means "not given", and makeOne treats note < 0
            // as "print every note".
            if (!number(value, &parsed.note) || parsed.note < 0)
                return QStringLiteral("Hibás feljegyzés-azonosító (--note): %1").arg(value.value_or(QString()));
        } else if (is(QStringLiteral("--user"))) {
            const auto value = valueOf(QStringLiteral("--user"));
            // Both "--user" as the last argument and "--user=" with nothing after it are refused.
            if (!value || value->isEmpty())
                return QStringLiteral("A --user után meg kell adni a login nevet.");
            parsed.user = *value;
        } else if (argument.startsWith(QLatin1String("--"))) {
            return QStringLiteral("Ismeretlen kapcsoló: %1").arg(argument);
        } else {
            // Anything not starting with "--" is a document name, and the names keep their order
            // for the batch.
            parsed.names << argument;
        }
    }
    if (parsed.names.isEmpty())
        return QStringLiteral("Hiányzik a dokumentum neve.");
    return parsed;
}

/// The institution's contract flags, as an institution selection derives them.
Result<ContractFlags> institutionFlags(db::Database &database, int institutionId)
{
    // Reads the three contract columns of the INTEZM row and passes them as text, in this order,
    // to session::contractFlags.
    Result<QSqlQuery> query = database.query(
        QStringLiteral("select SZERZSZ4, SZERZSZ2, SZERZSZ31 from INTEZM where ID=:ID"), {{QStringLiteral("ID"), institutionId}});
    if (!query)
        return query.error();
    QSqlQuery &q = query.value();
    // A missing row gets its own error, so a wrong --institution is reported by its id rather than
    // as empty flags.
    if (!q.next())
        return Error{QStringLiteral("Nincs ilyen intézmény: %1").arg(institutionId)};
    return session::contractFlags(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
}


/// Makes one document of a run; 0, or 1 after an error it has written out.
int makeOne(const program::ReportEntry &entry, const Arguments &args, db::Database &database,
            const docgen::ReportContext &baseContext, ConsoleDialogs &dialogs)
{
    // Works on a copy of the shared context, so clearing institutionId for a summary does not
    // carry over to the next document of the batch.
    docgen::ReportContext context = baseContext;
    int tag = args.tag;
    // An explicit --tag is used as given. Otherwise an entry without tags uses 0, and an entry
    // with tags derives a tag from the institution's task rows through its defaultTag, which needs
    // --institution. A result of 0 means no tag fits.
    if (tag < 0) {
        tag = 0;
        if (!entry.tags.isEmpty()) {
            if (args.institutionId < 0)
                return argumentError(QStringLiteral("Hiányzik az intézmény (--institution)."));
            const Result<docgen::TaskRows> tasks = docgen::TaskRows::read(database, args.institutionId);
            if (!tasks)
                return failure(tasks.message());
            // An entry that has tags but no defaultTag function also ends at 0, and so fails on
            // the next check.
            tag = entry.defaultTag ? entry.defaultTag(*tasks) : 0;
            if (tag == 0)
                return failure(QStringLiteral("Az intézmény feladatai alapján nem választható változat; adja meg: --tag N."));
        }
    }
    HeadlessProgress progress;
    // A notes-list document needs an institution and a --note id, unless the entry allows making
    // every note without one.
    if (entry.notesList) {
        if (args.note < 0 && !entry.allNotesWithoutNote)
            return argumentError(QStringLiteral("A(z) %1 dokumentumhoz meg kell adni a feljegyzést (--note ID).").arg(entry.name));
        if (args.institutionId < 0)
            return argumentError(QStringLiteral("Hiányzik az intézmény (--institution)."));
        // For a tag outside the entry's list, the message is taken from createReport for the same
        // entry and tag.
        if (!entry.tags.isEmpty() && !entry.tags.contains(tag))
            return failure(program::createReport(entry, tag).message());
        docgen::NotesListController notes(entry.notesList(tag), context, dialogs);
        notes.setProgress(&progress);
        // The notes list is opened before any note is located or made.
        if (Status s = notes.open(); !s)
            return failure(s.message());
        if (args.note < 0) {
            // Every note the print-all button would print, one path per line.
            const Result<QStringList> made = notes.makeAll();
            if (!made)
                return failure(made.message());
            for (const QString &path : *made)
                printLine(stdout, path);
            return 0;
        }
        // The note is looked up by its ID column before viewCurrent makes the document. An ID not
        // found among the institution's notes is reported by number.
        if (!notes.notes().locate(QStringLiteral("ID"), args.note))
            return failure(QStringLiteral("Nincs ilyen feljegyzés az intézménynél: %1").arg(args.note));
        const Result<QString> made = notes.viewCurrent();
        if (!made)
            return failure(made.message());
        printLine(stdout, *made);
        return 0;
    }
    // --note applies only to notes-list documents, so it is refused for every other kind.
    if (args.note >= 0)
        return argumentError(QStringLiteral("A(z) %1 dokumentum nem feljegyzés: a --note nem adható meg.").arg(entry.name));
    Result<std::shared_ptr<docgen::Report>> report = program::createReport(entry, tag);
    if (!report)
        return failure(report.message());
    if ((*report)->kind() == docgen::ReportKind::CrossInstitution) {
        // A summary is made over every institution; an institution given would be ignored.
        if (args.institutionId >= 0)
            return argumentError(QStringLiteral("A(z) %1 összesítés minden intézményről készül: a --institution nem adható meg.")
                                     .arg(entry.name));
        // The summary's copy of the context gets -1, the same value as "not given".
        context.institutionId = -1;
    } else if (args.institutionId < 0) {
        return argumentError(QStringLiteral("Hiányzik az intézmény (--institution)."));
    }

    // The progress object outlives makeDocument, because both are locals of this call.
    docgen::DocumentMaker maker(context, dialogs);
    maker.setProgress(&progress);
    const Result<QString> made = maker.makeDocument(**report);
    if (!made)
        return failure(made.message());
    printLine(stdout, *made);
    return 0;
}

} // namespace

// Every name is resolved before the database is opened. One unknown name therefore ends the run
// with 2, and no document is made.
int runDocumentCommand(const QStringList &arguments, const ProgramFolder &folder)
{
    const auto parsed = parse(arguments);
    if (const QString *problem = std::get_if<QString>(&parsed))
        return argumentError(*problem);
    const Arguments &args = std::get<Arguments>(parsed);
    QList<const program::ReportEntry *> entries;
    for (const QString &name : args.names) {
        const program::ReportEntry *entry = program::findReport(name);
        if (!entry)
            return argumentError(QStringLiteral("Ismeretlen dokumentum: %1 (lehet: %2)")
                                     .arg(name, program::reportNames().join(QStringLiteral(", "))));
        entries << entry;
    }

    // Messages go to standard error; the settings file is read, and written back unchanged.
    // Every document of the run uses the one connection.
    ConsoleDialogs dialogs(Answer::No);
    db::GlobalData global(folder, dialogs, program::programCatalog(), db::GlobalData::StartMode::UseOnly);
    global.setOpensLookupTables(false);
    if (Status s = global.start(); !s)
        return failure(s.message());
    db::Database &database = global.database();

    docgen::ReportContext context = docgen::ReportContext::fromGlobal(global);
    context.institutionId = args.institutionId;
    // Flags are read only when an institution is given. Otherwise the context keeps the flags from
    // fromGlobal.
    if (args.institutionId >= 0) {
        const Result<ContractFlags> flags = institutionFlags(database, args.institutionId);
        if (!flags)
            return failure(flags.message());
        context.flags = *flags;
    }
    // The name is cleared so that a document carries a user's name only when --user matches a
    // FELHASZN row. An unknown login is an error, not an empty name.
    context.userName.clear();
    if (!args.user.isEmpty()) {
        const Result<QVariant> name = database.scalar(QStringLiteral("select NEV from FELHASZN where LOGINNEV=:Login"),
                                                      {{QStringLiteral("Login"), args.user}});
        if (!name)
            return failure(name.message());
        if (name->isNull())
            return failure(QStringLiteral("Nincs ilyen felhasználó: %1").arg(args.user));
        context.userName = name->toString();
    }

    // Every document is attempted even after a failure, and result keeps the first non-zero code.
    // For example, codes 0, 1, 2 give 1.
    int result = 0;
    for (const program::ReportEntry *entry : std::as_const(entries))
        if (const int one = makeOne(*entry, args, database, context, dialogs); one != 0 && result == 0)
            result = one;
    return result;
}

} // namespace zorvat::cli
