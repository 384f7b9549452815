/*
 * Builds the SQL of the inspection register's three row sources and registers them with the
 * cross-institution report base. Each scheme part is assembled by registerPart from the
 * institution columns of registerColumns, a task condition and a findings subquery yielding
 * INTEZM_ID, SORSZAM, OK and MID. The parts of one source are joined by union all and then wrapped
 * by ordered. Program #1's findings are generated from asset sums per category, while the other
 * schemes read their finding tables joined to their code tables.
 */
#include "OEllenorzesReport.h"

#include <summaries/SummarySql.h>

namespace zorvat::summaries {

namespace {

// The institution's columns of a register row; `suffix` names the scheme's INTEZM columns.
QString registerColumns(const QString &suffix, const QString &support)
{
    // FELADAT joins task type and element with a dot: type 2, element 3 gives "2.3". A `suffix` of
    // "31" selects I.SZERZSZ31, I.HELLDAT31 and I.HELLHELY31, and `support` is any column
    // expression aliased TAMOSSZ. Every part uses this one list, so the parts of a union always
    // have matching columns.
    return QStringLiteral("cast(F.FLTIPUS_ID as varchar(10)) || '.' || cast(F.FLELEM_ID as varchar(10)) as FELADAT, "
                          "I.NEV, I.IRSZ, I.VAROS, I.CIM, I.TKVNEV, I.TKVBEOSZTAS, I.TKVTELEFON, I.SZERZSZ%1 as SZERZSZ, "
                          "%2 as TAMOSSZ, I.HELLDAT%1 as HELLDAT, I.HELLHELY%1 as HELLHELYSZIN, M.SORSZAM, M.OK, I.ID, M.MID")
        .arg(suffix, support);
}

// One scheme's part: its tasks, each institution's findings `findings` (INTEZM_ID, SORSZAM, OK, MID:
// the finding's key, which orders findings of the same number)
// joined so that an institution without any still gives its row.
QString registerPart(const QString &suffix, const QString &support, const QString &tasks, const QString &findings)
{
    // The left join keeps an institution without findings as one row whose M columns are null; an
    // institution with n findings gives n rows for each matching task.
    return QStringLiteral("select %1 from FELADAT F join INTEZM I on I.ID=F.INTEZM_ID left join (%2) M on M.INTEZM_ID=I.ID "
                          "where %3 and I.SZERZSZ%4 is not null")
        .arg(registerColumns(suffix, support), findings, tasks, suffix);
}

// By task, name and finding (a union is ordered from outside: PostgreSQL orders a union by plain columns only).
QString ordered(const QString &rows)
{
    // R.ID after the name keeps the rows of two same-named institutions apart, and MID orders
    // findings that share a SORSZAM.
    return QStringLiteral("select R.* from (%1) R order by R.FELADAT, R.NEV collate hu, R.ID, R.SORSZAM, R.MID").arg(rows);
}

// Only these three columns are given a type here.
QHash<QString, db::FieldType> registerTypes()
{
    return {{QStringLiteral("TAMOSSZ"), db::FieldType::Float},
            {QStringLiteral("SORSZAM"), db::FieldType::Integer},
            {QStringLiteral("HELLDAT"), db::FieldType::DateTime}};
}

} // namespace

OEllenorzesReport::OEllenorzesReport() : CrossInstitutionReport(QStringLiteral("OEllenorzes"))
{
    addRowSource(QStringLiteral("E1"), program1Sql(), {}, registerTypes());
    addRowSource(QStringLiteral("E2"), program2Sql(), {}, registerTypes());
    addRowSource(QStringLiteral("E3"), program1VoltSql(), {}, registerTypes());
}

// Built once, on first call. Each kind's number is its position plus one, which program1Sql relies
// on when it indexes its conditions by number minus 1.
const QList<QPair<int, QString>> &OEllenorzesReport::assetFindingKinds()
{
    static const QList<QPair<int, QString>> kinds{{1, QStringLiteral("nem beazonosított")},
                                                  {2, QStringLiteral("nincs használatban")},
                                                  {3, QStringLiteral("nem csak a szakképzésben használt")},
                                                  {4, QStringLiteral("nem előtalált")},
                                                  {5, QStringLiteral("nem a beruházás helyszínén előtalált")}};
    return kinds;
}

QString OEllenorzesReport::program1Sql()
{
    // Kept in the order of assetFindingKinds(): condition k belongs to kind k+1.
    const QStringList conditions{
        QStringLiteral("A.ELOTALALT<>1 and A.ESZKBEMUT=1"),
        assetCategory(AssetCategory::FoundNotInUse),
        assetCategory(AssetCategory::TrainingRelation, RelationCodes::Both),
        QStringLiteral("A.ELOTALALT=0 and A.ESZKBEMUT=0 and A.ESZKHIANY_ID is not null"),
        QStringLiteral("not ") + atDeclaredSite(),
    };
    QStringList sums;
    QStringList kinds;
    QStringList found;
    // For kind 2 this yields the column "sum(case when … then A.BRERTEK else 0 end) as S2", the
    // constant row "select 2 as SORSZAM, 'nincs használatban' as OK" and the match "(K.SORSZAM=2
    // and S.S2>0)".
    for (const auto &[number, text] : assetFindingKinds()) {
        sums << QStringLiteral("sum(case when %1 then A.BRERTEK else 0 end) as S%2").arg(conditions[number - 1]).arg(number);
        kinds << QStringLiteral("select %1 as SORSZAM, '%2' as OK").arg(number).arg(text);
        found << QStringLiteral("(K.SORSZAM=%1 and S.S%1>0)").arg(number);
    }
    // Per institution the five category sums, turned into one finding row per category above 0.
    const QString findings = QStringLiteral("select S.INTEZM_ID, K.SORSZAM, K.OK, K.SORSZAM as MID from (select A.INTEZM_ID, %1 from DT_AVB A "
                                            "group by A.INTEZM_ID) S join (%2) K on %3")
                                 .arg(sums.join(QStringLiteral(", ")), kinds.join(QStringLiteral(" union all ")),
                                      found.join(QStringLiteral(" or ")));
    // MID is SORSZAM itself, since an institution has at most one generated finding per kind.
    return ordered(registerPart(QStringLiteral("4"), QStringLiteral("I.DT_ELFOGOSSZ"), QStringLiteral("F.FLTIPUS_ID=1"), findings));
}

QString OEllenorzesReport::program2Sql()
{
    // The left join keeps a finding whose code is missing from P2_KODOK, with a null OK.
    auto findings = [](const LineScheme &part) {
        return QStringLiteral("select M.INTEZM_ID, M.SORSZAM, K.NEV as OK, M.ID as MID from %1 M left join P2_KODOK K on K.ID=M.P2_MEGALLMOD_ID")
            .arg(part.findingsTable);
    };
    const QString main = registerPart(QStringLiteral("2"), QStringLiteral("I.P2_ELFOGOSSZ2"),
                                      QStringLiteral("F.FLTIPUS_ID=2 and F.FLELEM_ID in (1, 2, 4)"), findings(LineScheme::program2()));
    const QString sub23 = registerPart(QStringLiteral("31"), QStringLiteral("I.P2_ELFOGOSSZ31"),
                                       QStringLiteral("F.FLTIPUS_ID=2 and F.FLELEM_ID=3"), findings(LineScheme::program23()));
    // The three parts share one column list, so they can be united; the union is ordered only as a
    // whole.
    return ordered(main + QStringLiteral(" union all ") + sub23 + QStringLiteral(" union all ") + program3Part());
}

int OEllenorzesReport::program3SupportLine()
{
    return 16;
}

QString OEllenorzesReport::program3Part()
{
    const QString support = QStringLiteral("(select E.ELLENORZENDO from FT_EBEV E where E.INTEZM_ID=I.ID and E.FT_EBEVSZOV_ID=%1)")
                                .arg(program3SupportLine());
    const QString findings = QStringLiteral("select M.INTEZM_ID, M.SORSZAM, K.NEV as OK, M.ID as MID from FT_MEGALL M "
                                            "left join FT_KODOK K on K.ID=M.FT_MEGALLMOD_ID");
    return registerPart(QStringLiteral("33"), support, QStringLiteral("F.FLTIPUS_ID=2 and F.FLELEM_ID=5"), findings);
}

QString OEllenorzesReport::program1VoltSql()
{
    const QString support = QStringLiteral("(select E.ELLENORZENDO*1000 from EBEV E where E.INTEZM_ID=I.ID and E.EBEVSZOV_ID=2)");
    const QString findings = QStringLiteral("select M.INTEZM_ID, M.SORSZAM, K.NEV as OK, M.ID as MID from MEGALLAP M "
                                            "left join MEGALLAPMOD K on K.ID=M.MEGALLAPMOD_ID");
    return ordered(registerPart(QStringLiteral("1"), support, QStringLiteral("F.FLTIPUS_ID=4"), findings));
}

} // namespace zorvat::summaries
