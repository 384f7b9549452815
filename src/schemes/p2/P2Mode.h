#pragma once

#include <core/Result.h>

#include <QString>
#include <QStringList>

namespace zorvat::db {
class Database;
}

namespace zorvat::p2 {

/// The scheme mode of Program #2: which of the two schemes that share every window a
/// window works for. Every Program #2 window and report asks it for the names it writes
/// into SQL, so that one text serves both schemes:
///
/// | mode | menu               | tables | INTEZM suffix | lines and areas                     |
/// |------|--------------------|--------|---------------|-------------------------------------|
/// | 1    | "Program #2"       | P21_*  | "2"           | CIMKE other than "MIN", and 86 on   |
/// | 2    | "Program #2 (2.3)" | P22_*  | "31"          | CIMKE "MIN", and 86 on              |
///
///     const P2Mode mode(tag);
///     const QString sql = QStringLiteral("select * from %1 where INTEZM_ID=:IntID").arg(mode.table("PROJ"));
///     mode.column("P2_ELFOGESZKERTEK2");   // "P2_ELFOGESZKERTEK31" in mode 2
///
/// The shared tables (P2_EBEVSZOV, P2_KODOK, P2_FTER, P2_PNR, P2_SZEMKTG, P2_DOLKTG, ...)
/// carry no mode and are written as they are.
class P2Mode {
public:
    /// The menu item's tag: 2 is Program #2 (2.3), anything else Program #2.
    explicit P2Mode(int mode) : m_mode(mode == 2 ? 2 : 1) {}

    static P2Mode program2() { return P2Mode(1); }
    static P2Mode program23() { return P2Mode(2); }

    /// 1 or 2; also the ALPRG of the scheme's detail rows.
    int number() const { return m_mode; }
    bool isProgram23() const { return m_mode == 2; }
    /// "Program #2" or "Program #2 (2.3)".
    QString caption() const;

    /// "P21" or "P22".
    QString prefix() const;
    /// A per-scheme table: table("EBEV") is "P21_EBEV" or "P22_EBEV".
    QString table(const QString &name) const;
    QString settlementTable() const { return table(QStringLiteral("EBEV")); }
    QString findingsTable() const { return table(QStringLiteral("MEGALL")); }
    QString goalsTable() const { return table(QStringLiteral("PROJ")); }
    /// The name the recalculation of the settlement lines goes by ("recalcP21_EBEV").
    QString recalculationName() const { return QStringLiteral("recalc") + settlementTable(); }

    /// The INTEZM column suffix: "2" or "31".
    QString suffix() const;
    /// A scheme-2 INTEZM column as this mode has it: in mode 2 the last character is
    /// dropped and "31" appended ("P2_SZLAEGYEZ2" → "P2_SZLAEGYEZ31", "P2_ATCSOPRG_ID12" →
    /// "P2_ATCSOPRG_ID131"), except for the columns every scheme shares.
    QString column(const QString &schemeTwoColumn) const;
    /// The INTEZM columns without a scheme suffix, bound to the same column in both modes.
    static const QStringList &sharedColumns();

    /// The lines of the mode, on the catalogue (alias) joined to the settlement lines:
    /// "(ESZ.CIMKE<>'MIN' or ESZ.ID>=86)" or "(ESZ.CIMKE='MIN' or ESZ.ID>=86)".
    QString lineFilter(const QString &alias = QStringLiteral("ESZ")) const;
    /// The same without the summary lines: "ESZ.CIMKE<>'MIN'" or "ESZ.CIMKE='MIN'".
    QString areaFilter(const QString &column) const;
    /// The development area of the scheme 2.3, whose lines and cost rows belong to mode 2.
    static QString program23Area() { return QStringLiteral("MIN"); }

    bool operator==(const P2Mode &other) const { return m_mode == other.m_mode; }

private:
    int m_mode;
};

} // namespace zorvat::p2
