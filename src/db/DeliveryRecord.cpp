/*
 * Records which delivered files a database has already applied, in the ZRV_BETOLTES table. Every
 * reading or writing call first runs ensureTable, so a database without the table answers as empty
 * instead of failing. The hex digest from fileSha256 is what contains, add and the caller compare.
 */
#include "DeliveryRecord.h"

#include "Database.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlQuery>

namespace zorvat::db {

QString DeliveryRecord::kindCode(Kind kind)
{
    // The switch covers every enumerator, so the empty code after it is reached only for a value
    // outside the enum.
    switch (kind) {
    case Kind::Backup:
        return QStringLiteral("MENTES");
    case Kind::Script:
        return QStringLiteral("SZKRIPT");
    case Kind::Demo:
        return QStringLiteral("DEMO");
    }
    return {};
}

Status DeliveryRecord::ensureTable(Database &database)
{
    // The primary key spans kind, hash and file name, so adding an identical record a second time
    // is rejected by the database.
    return database.executeRaw(QStringLiteral("CREATE TABLE IF NOT EXISTS ZRV_BETOLTES (FAJTA VARCHAR(10) NOT NULL, "
                                              "FAJL VARCHAR(260) NOT NULL, SHA256 VARCHAR(64) NOT NULL, IDO VARCHAR(19) NOT NULL, "
                                              "PRIMARY KEY (FAJTA, SHA256, FAJL))"));
}

Result<bool> DeliveryRecord::contains(Database &database, Kind kind, const QString &sha256, const QString &fileName)
{
    if (Status s = ensureTable(database); !s)
        return s.error();
    QString sql = QStringLiteral("SELECT count(*) FROM ZRV_BETOLTES WHERE FAJTA=:Fajta");
    QVariantMap parameters{{QStringLiteral("Fajta"), kindCode(kind)}};
    sql += QStringLiteral(" AND SHA256=:Sha");
    parameters.insert(QStringLiteral("Sha"), sha256);
    // A backup matches by content alone: a renamed copy of a restored file still counts as
    // applied. Scripts and the demo mark must also match by name.
    if (kind != Kind::Backup) {
        sql += QStringLiteral(" AND FAJL=:Fajl");
        parameters.insert(QStringLiteral("Fajl"), fileName);
    }
    auto n = database.scalar(sql, parameters);
    if (!n)
        return n.error();
    return n->toInt() > 0;
}

Status DeliveryRecord::add(Database &database, Kind kind, const QString &fileName, const QString &sha256)
{
    if (Status s = ensureTable(database); !s)
        return s;
    // The "yyyy-MM-dd HH:mm:ss" format is exactly 19 characters, which is the width of IDO.
    return database.execute(QStringLiteral("INSERT INTO ZRV_BETOLTES (FAJTA, FAJL, SHA256, IDO) VALUES (:Fajta, :Fajl, :Sha, :Ido)"),
                            {{QStringLiteral("Fajta"), kindCode(kind)},
                             {QStringLiteral("Fajl"), fileName},
                             {QStringLiteral("Sha"), sha256},
                             {QStringLiteral("Ido"), QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}});
}

Status DeliveryRecord::copyRecords(Database &from, Database &to)
{
    if (Status s = ensureTable(from); !s)
        return s;
    if (Status s = ensureTable(to); !s)
        return s;
    // Demo marks stay with their own database and are not copied into the target.
    auto rows = from.query(QStringLiteral("SELECT FAJTA, FAJL, SHA256, IDO FROM ZRV_BETOLTES WHERE FAJTA<>:Demo"),
                           {{QStringLiteral("Demo"), kindCode(Kind::Demo)}});
    if (!rows)
        return rows.status();
    QSqlQuery &q = rows.value();
    // Each source row becomes one insert. A row whose key already exists in the target fails that
    // insert, and the copy stops there.
    while (q.next()) {
        if (Status s = to.execute(QStringLiteral("INSERT INTO ZRV_BETOLTES (FAJTA, FAJL, SHA256, IDO) VALUES (:Fajta, :Fajl, :Sha, :Ido)"),
                                  {{QStringLiteral("Fajta"), q.value(0)},
                                   {QStringLiteral("Fajl"), q.value(1)},
                                   {QStringLiteral("Sha"), q.value(2)},
                                   {QStringLiteral("Ido"), q.value(3)}});
            !s)
            return s;
    }
    return Database::readEnd(q);
}

Status DeliveryRecord::removeAll(Database &database, Kind kind)
{
    if (Status s = ensureTable(database); !s)
        return s;
    return database.execute(QStringLiteral("DELETE FROM ZRV_BETOLTES WHERE FAJTA=:Fajta"), {{QStringLiteral("Fajta"), kindCode(kind)}});
}

Result<QString> DeliveryRecord::fileSha256(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Error{QStringLiteral("A fájl nem olvasható: %1 (%2)").arg(QDir::toNativeSeparators(path), file.errorString())};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Reads the whole file through the device, and a read failure surfaces as the same error as a
    // failed open.
    if (!hash.addData(&file))
        return Error{QStringLiteral("A fájl nem olvasható: %1 (%2)").arg(QDir::toNativeSeparators(path), file.errorString())};
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace zorvat::db
