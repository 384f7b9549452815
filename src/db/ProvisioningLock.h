#pragma once

#include <core/Result.h>

#include <QLockFile>
#include <functional>
#include <memory>

namespace zorvat::db {

class Database;

/// The lock under which one process at a time restores a delivered backup, runs the
/// structure-change scripts or upgrades the layout of a database; the others wait and then
/// see the result. PostgreSQL: a session advisory lock of the database's schema, taken on
/// the given (open) connection. SQLite: an exclusive lock file beside the database file
/// ("<file>.lock"; the file itself is replaced by a restore, so it cannot carry the lock);
/// the connection need not be open. Released by the destructor, and by the system when the
/// process ends.
///
///     auto lock = ProvisioningLock::acquire(db, [&] { dialogs.showStatus("Várakozás..."); });
///     if (!lock) return lock.status();
///     ... upgrade, scripts ...
class ProvisioningLock {
public:
    /// Waits for the lock; onWait is called once when another process holds it.
    static Result<std::unique_ptr<ProvisioningLock>> acquire(Database &database, const std::function<void()> &onWait = {});
    ~ProvisioningLock();
    ProvisioningLock(const ProvisioningLock &) = delete;
    ProvisioningLock &operator=(const ProvisioningLock &) = delete;

private:
    ProvisioningLock() = default;

    Database *m_database = nullptr; // PostgreSQL: the connection holding the advisory lock
    std::unique_ptr<QLockFile> m_file;
};

} // namespace zorvat::db
