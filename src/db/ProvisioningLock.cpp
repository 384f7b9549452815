#include "ProvisioningLock.h"

#include "Database.h"

#include <QDir>
#include <QFileInfo>

namespace zorvat::db {

namespace {
// One advisory lock per schema of the database: the first key is the program's, the
// second the schema's.
const QString kLockArguments = QStringLiteral("23011, hashtext(current_schema())");
// How long a waiting process waits before it gives up (a restore of a large backup is the
// longest holder).
constexpr int kWaitMilliseconds = 30 * 60 * 1000;
} // namespace

Result<std::unique_ptr<ProvisioningLock>> ProvisioningLock::acquire(Database &database, const std::function<void()> &onWait)
{
    std::unique_ptr<ProvisioningLock> lock(new ProvisioningLock);
    if (database.dialect().isSqlite()) {
        const QString file = database.config().sqliteFile + QStringLiteral(".lock");
        QDir().mkpath(QFileInfo(file).absolutePath());
        lock->m_file = std::make_unique<QLockFile>(file);
        // Held as long as the work takes: only a lock of a process that is gone is stale.
        lock->m_file->setStaleLockTime(0);
        if (!lock->m_file->tryLock(0)) {
            if (lock->m_file->error() == QLockFile::LockFailedError) {
                if (onWait)
                    onWait();
                if (lock->m_file->tryLock(kWaitMilliseconds))
                    return lock;
            }
            return Error{QStringLiteral("Az adatbázis zárolása nem sikerült: %1").arg(QDir::toNativeSeparators(file))};
        }
        return lock;
    }
    auto taken = database.scalar(QStringLiteral("SELECT pg_try_advisory_lock(%1)").arg(kLockArguments));
    if (!taken)
        return taken.error();
    if (!taken->toBool()) {
        if (onWait)
            onWait();
        if (Status s = database.execute(QStringLiteral("SELECT pg_advisory_lock(%1)").arg(kLockArguments)); !s)
            return s.error();
    }
    lock->m_database = &database;
    return lock;
}

ProvisioningLock::~ProvisioningLock()
{
    if (m_file)
        m_file->unlock();
    if (m_database && m_database->isOpen())
        (void)m_database->execute(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(kLockArguments));
}

} // namespace zorvat::db
