// Stress run of concurrent saves on one PostgreSQL institution (scripts/stress-saves runs it):
//   bench_save_stress setup            the layout, the demo data, a findings table
//   bench_save_stress client NAME N    N findings through a findings window and N asset edits
//   bench_save_stress verify N         nothing lost: 2N findings, every asset edit counted
// The connection comes from ZORVAT_TEST_PG_HOST, _PORT, _USER, _PASSWORD and _DATABASE.
// Client "a" counts its edits in DT_AVB.MENNYISEG, client "b" in DT_AVB.HIANYMENNYISEG, so
// that each column's sum tells whether an edit was lost.
#include <core/Session.h>
#include <core/UserDialogs.h>
#include <db/Database.h>
#include <db/Dataset.h>
#include <db/ProvisioningLock.h>
#include <db/SchemaManager.h>
#include <forms/DataEntryController.h>
#include <program/DemoData.h>
#include <program/ProgramCatalog.h>

#include <QCoreApplication>

#include <cstdio>

using namespace zorvat;

namespace {

const QString kFindings = QStringLiteral("XS_MEGALL");

const db::SchemaCatalog &stressCatalog()
{
    static const db::SchemaCatalog catalog = [] {
        db::SchemaCatalog c = program::programCatalog();
        db::SchemaModule m;
        m.name = QStringLiteral("stress");
        // Shaped like the findings tables: the key from NextID, the institution, a text.
        m.tables << db::TableBuilder(kFindings).key().integer(QStringLiteral("INTEZM_ID")).text(QStringLiteral("BIZSZAM"), 20);
        c.addModule(m);
        return c;
    }();
    return catalog;
}

db::ConnectionConfig config()
{
    db::ConnectionConfig c;
    c.driver = DatabaseDriver::Postgres;
    c.host = qEnvironmentVariable("ZORVAT_TEST_PG_HOST", QStringLiteral("127.0.0.1"));
    c.port = qEnvironmentVariableIntValue("ZORVAT_TEST_PG_PORT");
    c.databaseName = qEnvironmentVariable("ZORVAT_TEST_PG_DATABASE", QStringLiteral("zorvat_test"));
    c.userName = qEnvironmentVariable("ZORVAT_TEST_PG_USER", QStringLiteral("postgres"));
    c.password = qEnvironmentVariable("ZORVAT_TEST_PG_PASSWORD");
    return c;
}

void say(const QString &text)
{
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

int fail(const QString &text)
{
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stderr);
    return 1;
}

Result<int> stressInstitution(db::Database &database)
{
    auto id = database.scalar(QStringLiteral("select INTEZM_ID from DT_AVB group by INTEZM_ID order by count(*) desc, INTEZM_ID limit 1"));
    if (!id)
        return id.error();
    if (id->isNull())
        return Error{QStringLiteral("Nincs eszköz az adatbázisban: előbb a setup.")};
    return id->toInt();
}

int setup(db::Database &database)
{
    {
        auto lock = db::ProvisioningLock::acquire(database);
        if (!lock)
            return fail(lock.message());
        if (Status s = db::SchemaManager(database, stressCatalog()).upgrade(); !s)
            return fail(s.message());
    }
    if (Status s = program::DemoData(database).write(3); !s)
        return fail(s.message());
    auto institution = stressInstitution(database);
    if (!institution)
        return fail(institution.message());
    if (Status s = database.execute(QStringLiteral("delete from XS_MEGALL")); !s)
        return fail(s.message());
    if (Status s = database.execute(QStringLiteral("update DT_AVB set MENNYISEG=0, HIANYMENNYISEG=0 where INTEZM_ID=:IntId"),
                                    {{QStringLiteral("IntId"), *institution}});
        !s)
        return fail(s.message());
    say(QStringLiteral("setup: institution %1").arg(*institution));
    return 0;
}

int client(db::Database &database, const QString &name, int count)
{
    auto institution = stressInstitution(database);
    if (!institution)
        return fail(institution.message());
    Session session;
    session.setInstitution(*institution);
    ConsoleDialogs dialogs(Answer::Yes, true);

    // Findings through a findings window, as an inspector saves them.
    forms::DataEntryController findings(
        forms::DataEntryDeclaration{
            .sql = QStringLiteral("select * from XS_MEGALL where INTEZM_ID=:IntID order by ID"),
            .updateTable = kFindings,
            .editors = {forms::textEditor(QStringLiteral("BIZSZAM"), QStringLiteral("Bizonylatszám:"))},
            .kind = forms::WindowKind::Findings,
        },
        database, session, dialogs);
    if (Status s = findings.open(); !s)
        return fail(s.message());
    int findingsSaved = 0;
    QStringList findingsRefused;
    for (int i = 0; i < count; ++i) {
        Status s = findings.append();
        if (s)
            s = findings.setEditorValue(QStringLiteral("BIZSZAM"), QStringLiteral("%1-%2").arg(name).arg(i));
        if (s)
            s = findings.post();
        if (s) {
            ++findingsSaved;
        } else {
            findingsRefused << s.message();
            findings.cancel();
        }
    }

    // Asset edits: each one adds 1 to this client's own column of an asset the other
    // client edits too (its own column).
    const QString column = name == QLatin1String("a") ? QStringLiteral("MENNYISEG") : QStringLiteral("HIANYMENNYISEG");
    db::Dataset assets(database);
    assets.setSql(QStringLiteral("select * from DT_AVB where INTEZM_ID=:IntID order by ID"));
    assets.setUpdateTable(QStringLiteral("DT_AVB"));
    assets.setParameter(QStringLiteral("IntID"), *institution);
    if (Status s = assets.open(); !s)
        return fail(s.message());
    assets.fetchAll();
    const int rows = assets.rowCount();
    int editsSaved = 0;
    int editsRefusedThenSaved = 0;
    QStringList editsFailed;
    for (int i = 0; i < count && rows > 0; ++i) {
        assets.moveTo(i % rows);
        Status s = assets.edit();
        if (s) {
            assets.setValue(column, assets.value(column).toInt() + 1);
            s = assets.post();
            if (!s && assets.isEditing()) {
                // Refused because the other client saved the row meanwhile: the record now
                // shows its save with this client's typed value over it (the typed value
                // was counted from this client's own column, which only it changes).
                ++editsRefusedThenSaved;
                s = assets.post();
            }
        }
        if (s) {
            ++editsSaved;
        } else {
            editsFailed << s.message();
            assets.cancel();
        }
    }
    say(QStringLiteral("client %1: findings saved %2, refused %3; asset edits saved %4 (refused first and saved after "
                       "re-reading: %5), failed %6")
            .arg(name)
            .arg(findingsSaved)
            .arg(findingsRefused.size())
            .arg(editsSaved)
            .arg(editsRefusedThenSaved)
            .arg(editsFailed.size()));
    for (const QString &m : std::as_const(findingsRefused))
        say(QStringLiteral("  refused finding: %1").arg(m));
    for (const QString &m : std::as_const(editsFailed))
        say(QStringLiteral("  failed asset edit: %1").arg(m));
    return findingsRefused.isEmpty() && editsFailed.isEmpty() ? 0 : 1;
}

int verify(db::Database &database, int count)
{
    auto institution = stressInstitution(database);
    if (!institution)
        return fail(institution.message());
    const QVariantMap p{{QStringLiteral("IntId"), *institution}};
    auto findings = database.scalar(QStringLiteral("select count(*) from XS_MEGALL where INTEZM_ID=:IntId"), p);
    auto a = database.scalar(QStringLiteral("select sum(MENNYISEG) from DT_AVB where INTEZM_ID=:IntId"), p);
    auto b = database.scalar(QStringLiteral("select sum(HIANYMENNYISEG) from DT_AVB where INTEZM_ID=:IntId"), p);
    if (!findings || !a || !b)
        return fail(QStringLiteral("verify: the counts cannot be read"));
    say(QStringLiteral("verify: findings %1 of %2; asset edits of a %3 of %4, of b %5 of %4")
            .arg(findings->toInt())
            .arg(2 * count)
            .arg(a->toInt())
            .arg(count)
            .arg(b->toInt()));
    const bool ok = findings->toInt() == 2 * count && a->toInt() == count && b->toInt() == count;
    say(ok ? QStringLiteral("verify: nothing lost") : QStringLiteral("verify: SAVES WERE LOST"));
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    const QString command = args.value(0);
    db::Database database(config());
    database.setCatalog(&stressCatalog());
    if (Status s = database.open(); !s)
        return fail(s.message());
    if (command == QLatin1String("setup"))
        return setup(database);
    if (command == QLatin1String("client") && args.size() == 3)
        return client(database, args.at(1), args.at(2).toInt());
    if (command == QLatin1String("verify") && args.size() == 2)
        return verify(database, args.at(1).toInt());
    return fail(QStringLiteral("usage: bench_save_stress setup | client NAME N | verify N"));
}
