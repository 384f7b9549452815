#pragma once

#include <core/Result.h>

#include <QDate>
#include <QList>
#include <QString>

namespace zorvat::db {
class Database;
}

namespace zorvat::p1 {

/// How many assets the demo institutions get.
struct P1DemoOptions {
    /// Assets of the first Program #1 institution, the one that shows every kind of
    /// finding (every shortage reason, every deviation list). A benchmark sets thousands.
    int firstInstitutionAssets = 48;
    /// Assets of every other Program #1 institution.
    int otherInstitutionAssets = 6;
};

/// Writes the Program #1 demo rows for every institution that has a task of type 1:
/// statement answers and master amounts in INTEZM, investment sites, assets with their
/// trades and inspection results (found, missing for each reason, replaced, moved,
/// unchecked), headcount tables I and II (II for business organisations), support
/// targets and the deviation lists. The rows are deterministic: the same institutions and
/// options give the same rows and IDs. It reads the institutions' form of business, bookkeeping
/// mode and contract number from the database, so it follows whatever the shared demo
/// rows say. The code tables are written again first (a full demo clears every table).
///
///     P1DemoData(db, {.firstInstitutionAssets = 5000}).write();
class P1DemoData {
public:
    explicit P1DemoData(db::Database &database, P1DemoOptions options = {});

    /// Replaces the Program #1 rows of every institution, in one transaction.
    Status write();

private:
    struct Institution {
        int id = 0;
        QString key;
        QString postalCode;
        QString town;
        QString address;
        QString contract;
        bool business = false;
        int bookkeeping = 0;
        double maxSupport = 0;
        bool is2005 = false;
        bool is2008 = false;
        bool isSzfp = false;
    };
    struct Site {
        int id = 0;
        QString postalCode;
        QString town;
        QString address;
    };
    struct Trade {
        QString qualification; ///< empty: only the trade group is known
        int group = 0;
        QString name;
        bool ended = false; ///< TAM3 = 0: the support target ended
    };
    struct Asset {
        int id = 0;
        QString receipt;
        QString name;
        double value = 0;
    };

    Status clear();
    Result<QList<Institution>> readInstitutions();
    Status writeInstitution(const Institution &inst, int ordinal);
    Result<QList<Site>> writeSites(const Institution &inst, int count);
    Result<QList<Trade>> writeHeadcounts(const Institution &inst, int ordinal, const QDate &targetEnd, qint64 *supportedHeadcount);
    Status writeTargets(const Institution &inst, const QList<Trade> &trades, const QDate &endDate);
    Result<QList<Asset>> writeAssets(const Institution &inst, int count, bool showcase, const QList<Site> &sites,
                                     const QList<Trade> &trades, const QDate &projectStart, const QDate &lastActivation,
                                     const QDate &targetEnd);
    Status writeDeviations(const Institution &inst, const QList<Asset> &assets, const QList<Site> &sites);
    Status writeMasterData(const Institution &inst, int ordinal, bool showcase, const QDate &projectStart,
                           const QDate &projectEnd, qint64 supportedHeadcount, bool targetEnded);
    QVariant date(const QDate &d) const;

    db::Database &m_database;
    P1DemoOptions m_options;
};

} // namespace zorvat::p1
