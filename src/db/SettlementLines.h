#pragma once

#include <core/Result.h>

#include <QList>
#include <QString>

namespace zorvat::db {

class Database;

/// The tables of a scheme's settlement (declaration): the line catalogue, the
/// institution's lines with their amounts, and the findings of a line. Program #1Volt:
///
///     SettlementTables{.catalogue = "EBEVSZOV", .lines = "EBEV", .lineField = "EBEVSZOV_ID",
///                      .findings = "MEGALLAP", .reasonField = "MEGALLAPMOD_ID"};
///
/// Every name is a constant of the scheme's code (SQL text), never user input.
struct SettlementTables {
    QString catalogue;
    QString lines;
    QString lineField;
    QString findings;
    QString reasonField;
    /// The catalogue condition of the lines that carry amounts of their own (not computed
    /// totals, not captions).
    QString valueLines = QStringLiteral("SZAMITOTT=0");
};

/// A computed line and the lines it adds up.
struct LineTotal {
    int line;
    QList<int> parts;
};

/// The recalculation of an institution's settlement, in one transaction: for every line
/// with amounts of its own, ELLENORZENDO = ELFOG + ONELL and HELLELFOG = ELLENORZENDO + HELL
/// (empty as 0); then every total, in the given order, is the sum of its parts, column by
/// column (ELFOG, ONELL, ELLENORZENDO, HELL, HELLELFOG).
Status recalculateSettlement(Database &database, const SettlementTables &tables, int institutionId,
                             const QList<LineTotal> &totals);

/// "Mind ellenőrzött" / "Mind NEM ellenőrzött": sets ELLENORZOTT of the institution's lines
/// whose catalogue row meets `markable` (a condition on the catalogue's columns, "SZAMITOTT=0").
Status setAllLinesChecked(Database &database, const SettlementTables &tables, int institutionId, bool checked,
                          const QString &markable);

/// The sum of KIFOGOSSZEG over all findings of one line (hand-entered and generated, notes
/// too), 0 without findings: the line's on-site effect HELL.
Result<double> objectedTotal(Database &database, const SettlementTables &tables, int institutionId, int line);

/// A finding a generator writes (GEPI = 1). Further columns (BIZSZAM, BIZOSSZEG) in `more`.
struct SettlementFinding {
    int line = 0;
    QVariant reason;
    bool note = true;
    QString explanation;
    double objected = 0;
    QVariantMap more;
};

/// The one step that writes generated findings: in one transaction, deletes the
/// institution's generated findings (GEPI = 1) of `clearedLines`, inserts `findings` with
/// IDs from NextID, and sets HELL of every line of `hellLines` to objectedTotal(). On any
/// failure nothing changes: the old findings stay.
Status replaceGeneratedFindings(Database &database, const SettlementTables &tables, int institutionId,
                                const QList<int> &clearedLines, const QList<SettlementFinding> &findings,
                                const QList<int> &hellLines);

/// The explanation of a generated headcount finding: "Bevallott: " + the declared headcount,
/// CR LF, "Részletezők alapján számított: " + the computed one, both rounded to whole
/// persons (halves to even) and written "0 fő".
QString headcountFindingText(double declared, double computed);

} // namespace zorvat::db
