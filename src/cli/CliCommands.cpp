/*
 * Implements the command-line front end. run turns any exception from a command into a message on
 * stderr and exit code 1, and runCommand dispatches on the command word. The database commands go
 * through withStartedProgram, which starts a GlobalData with console dialogs on its own stack
 * frame and hands it to the command's work. Normal output goes to stdout and errors go to stderr,
 * both in the local 8-bit encoding. The users command maps list, add, set-password, enable and
 * disable onto the UserAdministration calls open, locate, startNew or startEdit, and save. Any
 * password is read from standard input.
 */
#include "CliCommands.h"

#include "DocumentCommand.h"
#include "FillCommand.h"
#include "ServiceCommands.h"

#include <core/UserDialogs.h>
#include <core/Version.h>
#include <db/GlobalData.h>
#include <program/DemoData.h>
#include <core/TerminalInput.h>
#include <program/ProgramCatalog.h>
#include <session/UserAdministration.h>

#include <QDir>
#include <QTextStream>

#include <cstdio>
#include <exception>
#include <new>

namespace zorvat::cli {

namespace {

void printOut(const QString &text)
{
    // A newline is appended and the text is converted to the local 8-bit encoding before it is
    // written.
    std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), stdout);
}

int fail(const QString &text)
{
    std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
    // It always returns 1, so a command can end with return fail(...).
    return 1;
}

/// The value after an option ("--institutions 50"), or the default.
QString option(const QStringList &arguments, const QString &name, const QString &defaultValue = {})
{
    // Only the first occurrence of the name counts. For example, "--institutions 50" yields "50".
    // If the name is the last argument, there is no value and the default is returned.
    const qsizetype i = arguments.indexOf(name);
    return i >= 0 && i + 1 < arguments.size() ? arguments.at(i + 1) : defaultValue;
}

/// Start-up without a window: settings, folders, connection, layout. Only init provisions
/// (restores a delivered backup, runs the scripts); the other commands refuse while a
/// delivered file waits.
int withStartedProgram(const ProgramFolder &folder, const std::function<int(db::GlobalData &)> &work,
                       db::GlobalData::StartMode mode = db::GlobalData::StartMode::UseOnly)
{
    ConsoleDialogs dialogs(Answer::Yes, true);
    // The GlobalData lives only for this call, so work must not keep a reference to it after it
    // returns.
    db::GlobalData global(folder, dialogs, program::programCatalog(), mode);
    // If start fails, its message is printed, the exit code is 1, and work never runs.
    if (Status s = global.start(); !s)
        return fail(s.message());
    return work(global);
}

/// Which database a command writes, in words.
QString databaseDescription(const db::ConnectionConfig &config)
{
    if (config.driver == DatabaseDriver::Sqlite)
        return QStringLiteral("SQLite, %1").arg(QDir::toNativeSeparators(config.sqliteFile));
    // An empty host is printed as "(helyi)" and the database name is lowercased. For example, host
    // db, port 5432 and name ZORVAT give "PostgreSQL, db:5432/zorvat".
    return QStringLiteral("PostgreSQL, %1:%2/%3")
        .arg(config.host.isEmpty() ? QStringLiteral("(helyi)") : config.host)
        .arg(config.port)
        .arg(config.databaseName.toLower());
}

int initCommand(const ProgramFolder &folder)
{
    // The work only reports the folder. The provisioning itself happens inside start, because the
    // Provision mode is passed.
    return withStartedProgram(folder, [&](db::GlobalData &) {
        printOut(QStringLiteral("A program mappája kész: %1").arg(folder.root()));
        return 0;
    }, db::GlobalData::StartMode::Provision);
}

int demoCommand(const QStringList &arguments, const ProgramFolder &folder)
{
    bool ok = false;
    // The default is "20". Both a value that is not a number, such as "abc", and one below 1, such
    // as "0", are refused before any start-up.
    const int institutions = option(arguments, QStringLiteral("--institutions"), QStringLiteral("20")).toInt(&ok);
    if (!ok || institutions < 1)
        return fail(QStringLiteral("Hibás intézményszám: %1").arg(option(arguments, QStringLiteral("--institutions"))));
    // The first Program #1 institution's asset count: benchmarks ask for thousands.
    p1::P1DemoOptions program1;
    // The asset count is checked only when the flag is given. Otherwise the default in
    // P1DemoOptions stays.
    if (arguments.contains(QStringLiteral("--p1-assets"))) {
        program1.firstInstitutionAssets = option(arguments, QStringLiteral("--p1-assets")).toInt(&ok);
        if (!ok || program1.firstInstitutionAssets < 1)
            return fail(QStringLiteral("Hibás eszközszám: %1").arg(option(arguments, QStringLiteral("--p1-assets"))));
    }
    const bool force = arguments.contains(QStringLiteral("--force"));
    return withStartedProgram(folder, [&](db::GlobalData &global) {
        printOut(QStringLiteral("Adatbázis: %1").arg(databaseDescription(global.database().config())));
        // Every row is replaced: a database with somebody's own data only on request.
        auto other = program::DemoData::holdsOtherData(global.database());
        if (!other)
            return fail(other.message());
        if (*other && !force)
            return fail(QStringLiteral("Az adatbázisban nem bemutató adatok vannak; a demo parancs minden sort lecserélne. "
                                       "Ha valóban ezt akarja, adja meg a --force kapcsolót."));
        if (Status s = program::DemoData(global.database()).write(institutions, program1); !s)
            return fail(s.message());
        printOut(QStringLiteral("Bemutató adatok: %1 intézmény.").arg(institutions));
        return 0;
    });
}

/// A password read from the first line of standard input (never from the command line,
/// where other users of the machine could see it), without echo on a terminal. The line
/// end (also a Windows one) is not part of it. Empty when the line is empty or the input
/// is closed.
QString readPassword()
{
    return readSecretLine("Jelszó: ");
}

const QString noPasswordMessage = QStringLiteral("Nincs megadva jelszó: a szabványos bemenet első sora üres.");

Status locateUser(session::UserAdministration &admin, const QString &login)
{
    // The user is located by LOGINNEV, which makes it the current record. The caller's startEdit
    // then works on that record.
    if (Status s = admin.open(); !s)
        return s;
    if (!admin.users().locate(QStringLiteral("LOGINNEV"), login))
        return Error{QStringLiteral("Nincs ilyen felhasználó: %1").arg(login)};
    return Status::ok();
}

int usersCommand(const QStringList &arguments, const ProgramFolder &folder)
{
    const QString action = arguments.value(0);
    const QString login = arguments.value(1);
    return withStartedProgram(folder, [&](db::GlobalData &global) {
        session::UserAdministration admin(global.database());
        // An empty action means no arguments were given, so a bare "users" lists the users as
        // well.
        if (action == QLatin1String("list") || action.isEmpty()) {
            if (Status s = admin.open(); !s)
                return fail(s.message());
            db::Dataset &u = admin.users();
            // All rows are fetched before the first/next walk, and each row is printed as one
            // tab-separated line. A JOG value of 1 is shown as supervisor, and anything else as
            // operátor.
            u.fetchAll();
            printOut(QStringLiteral("ID\tLOGIN\tNÉV\tJOG\tENGEDÉLYEZETT\tCÉG"));
            for (bool more = u.first(); more; more = u.next())
                printOut(QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6")
                             .arg(u.value(QStringLiteral("ID")).toInt())
                             .arg(u.value(QStringLiteral("LOGINNEV")).toString(), u.value(QStringLiteral("NEV")).toString(),
                                  u.value(QStringLiteral("JOG")).toInt() == 1 ? QStringLiteral("supervisor") : QStringLiteral("operátor"),
                                  u.value(QStringLiteral("ENGEDELYEZETT")).toBool() ? QStringLiteral("igen") : QStringLiteral("nem"))
                             .arg(u.value(QStringLiteral("CEG_ID")).toString()));
            return 0;
        }
        // Every action other than list needs a login. Without one, the usage text is printed and
        // the exit code is 1.
        if (login.isEmpty())
            return fail(usageText());
        if (action == QLatin1String("add")) {
            if (Status s = admin.open(); !s)
                return fail(s.message());
            // The duplicate and length checks run before startNew, so a refused login never starts
            // a new record. The limit of 8 matches the editor's maximum length.
            if (admin.users().locate(QStringLiteral("LOGINNEV"), login))
                return fail(QStringLiteral("Már van ilyen felhasználó: %1").arg(login));
            if (login.size() > 8)
                return fail(QStringLiteral("A login név legfeljebb 8 karakter."));
            if (Status s = admin.startNew(); !s)
                return fail(s.message());
            db::Dataset &u = admin.users();
            u.setValue(QStringLiteral("LOGINNEV"), login);
            u.setValue(QStringLiteral("NEV"), option(arguments, QStringLiteral("--name")));
            u.setValue(QStringLiteral("JOG"), arguments.contains(QStringLiteral("--supervisor")) ? 1 : 0);
            u.setValue(QStringLiteral("TMODOSITO"), arguments.contains(QStringLiteral("--master-data")));
            const QString firm = option(arguments, QStringLiteral("--firm"));
            // CEG_ID is set only when --firm is given. A value that is not a number converts to 0.
            if (!firm.isEmpty())
                u.setValue(QStringLiteral("CEG_ID"), firm.toInt());
            const QString password = readPassword();
            if (password.isEmpty())
                return fail(noPasswordMessage);
            // There is no repeat entry on the command line, so the password is passed as both
            // entries. save applies its own rules to it.
            if (Status s = admin.save(password, password); !s)
                return fail(s.message());
            printOut(QStringLiteral("Felhasználó felvéve: %1").arg(login));
            return 0;
        }
        if (Status s = locateUser(admin, login); !s)
            return fail(s.message());
        if (Status s = admin.startEdit(); !s)
            return fail(s.message());
        // For enable and disable the password stays empty.
        QString password;
        if (action == QLatin1String("set-password")) {
            password = readPassword();
            // An empty line cancels the edit that was already started before the command fails.
            if (password.isEmpty()) {
                admin.cancel();
                return fail(noPasswordMessage);
            }
        } else if (action == QLatin1String("enable") || action == QLatin1String("disable"))
            admin.users().setValue(QStringLiteral("ENGEDELYEZETT"), action == QLatin1String("enable"));
        else
            return fail(usageText());
        // Without a new password the stored one stays.
        if (Status s = admin.save(password, password); !s)
            return fail(s.message());
        printOut(QStringLiteral("Felhasználó módosítva: %1").arg(login));
        return 0;
    });
}

} // namespace

// It is declared here so that run, defined above it, can call it. Its definition stays internal to
// this translation unit.
static int runCommand(const QString &command, const QStringList &arguments, const ProgramFolder &folder);

QString usageText()
{
    return QStringLiteral(
        "Használat: zorvat-cli [--home MAPPA] PARANCS [...]\n"
        "\n"
        "Parancsok:\n"
        "  --version                      a program változata\n"
        "  init                           a program mappájának és adatbázisának előkészítése\n"
        "  demo [--institutions N] [--p1-assets N] [--force]\n"
        "                                 bemutató adatok írása (minden sort lecserél); --p1-assets:\n"
        "                                 az első Program #1 intézmény eszközeinek száma; --force:\n"
        "                                 akkor is, ha az adatbázisban nem bemutató adatok vannak\n"
        "  users [list]                   a felhasználók listája\n"
        "  users add LOGIN --name NÉV [--supervisor] [--master-data] [--firm CÉG_ID]\n"
        "                                 új felhasználó; a jelszót a szabványos bemenet első sora adja\n"
        "  users set-password LOGIN       új jelszó a szabványos bemenetről (4-8 karakter)\n"
        "  users enable|disable LOGIN     engedélyezés, tiltás\n"
        "  fill SABLON.docx --data ADAT.json --out KIMENET.docx\n"
        "                                 sablon kitöltése JSON adatokból (sablonok kipróbálásához)\n"
        "  document NÉV --institution ID [--tag N] [--note ID] [--user LOGIN]\n"
        "                                 egy dokumentum elkészítése (Osszegzes) a Doc mappába\n"
        "  backup [--upload]              adatbázis mentés a Save mappába (ZIP); --upload: feltöltés\n"
        "                                 az ftp szerverre (FTPHOST, FTPUSER, FTPPASSWORD)\n"
        "  expert-register [--from N --to M]\n"
        "                                 az országos közoktatási szakértői névjegyzék letöltése\n"
        "                                 (50001-60000) az OKOKTSZNJ táblába (NEVJEGYZEKSZERVER)\n"
        "\n"
        "A program mappája: --home MAPPA, vagy a ZORVAT_HOME környezeti változó, különben a program mappája.\n");
}

int run(const QString &command, const QStringList &arguments, const ProgramFolder &folder)
{
    // Whatever goes wrong inside a command (memory running out on a huge template, say)
    // ends in a message and an exit code, not in an abort.
    try {
        // Every command goes through here, so an exception thrown by any of them ends in one of
        // the three messages below with exit code 1.
        return runCommand(command, arguments, folder);
    } catch (const std::bad_alloc &) {
        return fail(QStringLiteral("Nincs elég memória a művelethez."));
    } catch (const std::exception &e) {
        return fail(QStringLiteral("Váratlan hiba: %1").arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        return fail(QStringLiteral("Váratlan hiba."));
    }
}

// Both "--version" and "version" print the version. fill takes no program folder, because it works
// only on the given files. An unknown command prints its name followed by the usage text.
static int runCommand(const QString &command, const QStringList &arguments, const ProgramFolder &folder)
{
    if (command == QLatin1String("--version") || command == QLatin1String("version")) {
        printOut(fileVersionText());
        return 0;
    }
    if (command == QLatin1String("init"))
        return initCommand(folder);
    if (command == QLatin1String("demo"))
        return demoCommand(arguments, folder);
    if (command == QLatin1String("users"))
        return usersCommand(arguments, folder);
    if (command == QLatin1String("fill"))
        return runFillCommand(arguments);
    if (command == QLatin1String("document"))
        return runDocumentCommand(arguments, folder);
    if (command == QLatin1String("backup"))
        return runBackupCommand(arguments, folder);
    if (command == QLatin1String("expert-register"))
        return runExpertRegisterCommand(arguments, folder);
    return fail(QStringLiteral("Ismeretlen parancs: %1\n\n%2").arg(command, usageText()));
}

} // namespace zorvat::cli
