#include "P3DemoData.h"

#include <db/Database.h>

#include <QDate>
#include <QSqlQuery>

namespace zorvat::p3 {

const QList<int> &P3DemoData::inspectableLines()
{
    static const QList<int> lines{1, 2, 3, 8, 11, 12, 13, 17};
    return lines;
}

const QList<int> &P3DemoData::otherLines()
{
    static const QList<int> lines{28, 34};
    return lines;
}

int P3DemoData::checkedLines(int institutionId)
{
    const int pattern = institutionId % 3;
    return pattern == 0 ? 8 : pattern == 1 ? 3 : 0;
}

Status P3DemoData::write()
{
    db::TransactionGuard guard(m_database);
    if (!guard)
        return guard.status();
    for (const QString &table : {QStringLiteral("FT_EBEV"), QStringLiteral("FT_EBEVSZOV")})
        if (Status s = m_database.execute(QStringLiteral("delete from %1").arg(table)); !s)
            return s;
    for (int line : inspectableLines() + otherLines())
        if (Status s = m_database.insert(QStringLiteral("FT_EBEVSZOV"),
                                         {{QStringLiteral("ID"), line},
                                          {QStringLiteral("NEMLEHETELL"), otherLines().contains(line) ? 1 : 0}}).status(); !s)
            return s;

    Result<QSqlQuery> tasks = m_database.query(
        QStringLiteral("select distinct INTEZM_ID from FELADAT where FLTIPUS_ID=3 order by INTEZM_ID"));
    if (!tasks)
        return tasks.status();
    QList<int> institutions;
    while (tasks.value().next())
        institutions.append(tasks.value().value(0).toInt());

    const db::Dialect &dialect = m_database.dialect();
    for (int institutionId : institutions) {
        int checked = checkedLines(institutionId);
        for (int line : inspectableLines() + otherLines()) {
            const bool inspectable = inspectableLines().contains(line);
            const bool isChecked = inspectable && checked-- > 0;
            if (Status s = m_database.insert(QStringLiteral("FT_EBEV"), {{QStringLiteral("INTEZM_ID"), institutionId},
                                                                         {QStringLiteral("FT_EBEVSZOV_ID"), line},
                                                                         {QStringLiteral("ELLENORZOTT"), isChecked ? 1 : 0}})
                                        .status();
                !s)
                return s;
        }
        const bool remarks = institutionId % 2 == 0;
        const QDate inspected = QDate(2011, 5, 9).addDays(institutionId % 20);
        if (Status s = m_database.execute(
                QStringLiteral("update INTEZM set SZERZSZ33=:Contract, HELLDAT33=:Inspected, HELLHELY33=VAROS, "
                               "VOLTESZR33=:Remarks, VOLTVAL33=:Remarks, VOLTTMOD33=0, ELLMODD33=:Changed where ID=:ID"),
                {{QStringLiteral("Contract"), QStringLiteral("FT-%1/2010").arg(institutionId, 4, 10, QLatin1Char('0'))},
                 {QStringLiteral("Inspected"), dialect.toDatabase(inspected, db::ColumnType::DateTime)},
                 {QStringLiteral("Remarks"), remarks ? 1 : 0},
                 {QStringLiteral("Changed"), remarks ? dialect.toDatabase(inspected.addDays(21), db::ColumnType::DateTime) : QVariant()},
                 {QStringLiteral("ID"), institutionId}});
            !s)
            return s;
    }
    return guard.commit();
}

} // namespace zorvat::p3
