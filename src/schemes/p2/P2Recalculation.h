#pragma once

#include "P2Mode.h"

#include <core/Result.h>

#include <QList>
#include <QString>
#include <QVariant>

namespace zorvat::db {
class Database;
}

namespace zorvat::p2 {

/// The amounts of one settlement line.
struct SettlementAmounts {
    double elfog = 0;        ///< ELFOG: accepted per the institution's settlement
    double onell = 0;        ///< ONELL: the self-check correction
    double ellenorzendo = 0; ///< ELLENORZENDO: to be checked
    double hell = 0;         ///< HELL: the on-site findings (negative: a reduction)
    double hellelfog = 0;    ///< HELLELFOG: accepted after the on-site check
    bool operator==(const SettlementAmounts &) const = default;
};

/// A settlement line as the recalculation sees it: its catalogue data and amounts.
struct SettlementLine {
    int line = 0;
    QString area; ///< CIMKE
    bool computed = false;
    SettlementAmounts amounts;
};

/// The derivation of the settlement lines (recalcP21_EBEV / recalcP22_EBEV). Empty
/// amounts count as 0. In this order:
/// 1. An ordinary line (not computed): ELLENORZENDO = ELFOG + ONELL, and HELLELFOG =
///    ELLENORZENDO + HELL. The findings' amounts are signed (a reduction is negative, as
///    the generated findings carry accepted − declared), so HELL is added.
/// 2. A computed line below 86 is the total of its development area: each of its five
///    amounts is the sum of the same amount over the ordinary lines below 86 with the
///    same CIMKE.
/// 3. Line 86 sums the personnel cost lines (below 86, number modulo 5 = 1), line 87 the
///    material cost lines (modulo 5 = 2), line 88 every ordinary line below 86: the grand
///    total compared with the accepted use value.
/// 4. Line 90 is line 88 − line 89 (the own contribution, an ordinary line): the support
///    the use earns; its HELLELFOG is the support due after the on-site check.
/// 5. Any other computed line has no parts and reads 0.
/// Since every rule is a sum, HELLELFOG = ELLENORZENDO + HELL and ELLENORZENDO = ELFOG +
/// ONELL hold on every line, computed or not.
void deriveSettlement(QList<SettlementLine> &lines);

/// Recomputes the institution's settlement lines of the mode (the lines the mode's line
/// filter keeps) and writes the values that changed, in one transaction.
Status recalcSettlement(db::Database &database, const P2Mode &mode, int institutionId);

} // namespace zorvat::p2
