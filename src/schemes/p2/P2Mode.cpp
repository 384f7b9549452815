/*
 * Builds the mode-dependent pieces of SQL text: table names from a "P21"/"P22" prefix, INTEZM
 * column names with a "2"/"31" suffix, and the CIMKE filter that splits the catalogue lines
 * between the two schemes. Every choice turns on isProgram23, so the two modes differ only in
 * these strings.
 */
#include "P2Mode.h"

namespace zorvat::p2 {

QString P2Mode::caption() const
{
    return isProgram23() ? QStringLiteral("Program #2 (2.3)") : QStringLiteral("Program #2");
}

QString P2Mode::prefix() const
{
    return isProgram23() ? QStringLiteral("P22") : QStringLiteral("P21");
}

QString P2Mode::table(const QString &name) const
{
    return prefix() + QLatin1Char('_') + name;
}

QString P2Mode::suffix() const
{
    return isProgram23() ? QStringLiteral("31") : QStringLiteral("2");
}

const QStringList &P2Mode::sharedColumns()
{
    static const QStringList columns{QStringLiteral("ELLALAPJANJAROTAM"), QStringLiteral("RESZHELLDAT1"),
                                     QStringLiteral("RESZHELY1"), QStringLiteral("RESZHELLDAT2"),
                                     QStringLiteral("RESZHELY2")};
    return columns;
}

QString P2Mode::column(const QString &schemeTwoColumn) const
{
    // Mode 1 keeps the name as given. An empty name or a shared column is also returned untouched,
    // and the shared check ignores case, so "resZhely1" matches.
    if (!isProgram23() || schemeTwoColumn.isEmpty() || sharedColumns().contains(schemeTwoColumn, Qt::CaseInsensitive))
        return schemeTwoColumn;
    // Exactly one character is dropped: "P2_SZLAEGYEZ2" has 13 characters, so left(12) plus "31"
    // gives "P2_SZLAEGYEZ31".
    return schemeTwoColumn.left(schemeTwoColumn.size() - 1) + suffix();
}

QString P2Mode::areaFilter(const QString &column) const
{
    return QStringLiteral("%1%2'%3'").arg(column, isProgram23() ? QStringLiteral("=") : QStringLiteral("<>"),
                                          program23Area());
}

QString P2Mode::lineFilter(const QString &alias) const
{
    return QStringLiteral("(%1 or %2.ID>=86)").arg(areaFilter(alias + QStringLiteral(".CIMKE")), alias);
}

} // namespace zorvat::p2
