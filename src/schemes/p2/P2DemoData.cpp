#include "P2DemoData.h"

#include <db/Database.h>

#include <QDate>
#include <QSqlQuery>

namespace zorvat::p2 {

const QList<int> &P2DemoData::linesToCheck()
{
    static const QList<int> lines{11, 12, 16, 17, 21, 22, 26, 27, 31, 32};
    return lines;
}

const QList<int> &P2DemoData::computedLines()
{
    static const QList<int> lines{86, 87, 88};
    return lines;
}

int P2DemoData::checkedLines(int institutionId, bool program23)
{
    // Every pattern occurs among the hand-made institutions of both modes.
    const int pattern = program23 ? institutionId / 2 % 3 : institutionId % 3;
    return pattern == 0 ? 10 : pattern == 1 ? 4 : 0;
}

Status P2DemoData::writeLines(const QString &table, int institutionId, int checked)
{
    int i = 0;
    for (int line : linesToCheck() + computedLines()) {
        const bool computed = computedLines().contains(line);
        const bool isChecked = !computed && i++ < checked;
        if (Status s = m_database.insert(table, {{QStringLiteral("ID"), institutionId * 10000 + line},
                                                 {QStringLiteral("INTEZM_ID"), institutionId},
                                                 {QStringLiteral("P2_EBEVSZOV_ID"), line},
                                                 {QStringLiteral("ELLENORZOTT"), isChecked ? 1 : 0}}).status(); !s)
            return s;
    }
    return Status::ok();
}

Status P2DemoData::writeInstitution(const QString &suffix, int institutionId)
{
    const bool remarks = institutionId % 2 == 1;
    const bool reply = remarks && institutionId % 4 == 1;
    const bool corrected = institutionId % 3 == 0;
    const QDate inspected = QDate(2011, 4, 4).addDays(institutionId % 25);
    const db::Dialect &dialect = m_database.dialect();
    const QVariant dateOfChange = remarks || corrected
        ? dialect.toDatabase(inspected.addDays(30), db::ColumnType::DateTime)
        : QVariant();
    return m_database.execute(
        QStringLiteral("update INTEZM set HELLDAT%1=:Inspected, HELLHELY%1=VAROS, VOLTESZR%1=:Remarks, "
                       "VOLTVAL%1=:Reply, VOLTTMOD%1=:Corrected, ELLMODD%1=:Changed where ID=:ID")
            .arg(suffix),
        {{QStringLiteral("Inspected"), dialect.toDatabase(inspected, db::ColumnType::DateTime)},
         {QStringLiteral("Remarks"), remarks ? 1 : 0},
         {QStringLiteral("Reply"), reply ? 1 : 0},
         {QStringLiteral("Corrected"), corrected ? 1 : 0},
         {QStringLiteral("Changed"), dateOfChange},
         {QStringLiteral("ID"), institutionId}});
}

Status P2DemoData::write()
{
    db::TransactionGuard guard(m_database);
    if (!guard)
        return guard.status();
    for (const QString &table : {QStringLiteral("P21_EBEV"), QStringLiteral("P22_EBEV"), QStringLiteral("P2_EBEVSZOV")})
        if (Status s = m_database.execute(QStringLiteral("delete from %1").arg(table)); !s)
            return s;
    for (int line : linesToCheck() + computedLines())
        if (Status s = m_database.insert(QStringLiteral("P2_EBEVSZOV"),
                                         {{QStringLiteral("ID"), line},
                                          {QStringLiteral("SZAMITOTT"), computedLines().contains(line) ? 1 : 0}}).status(); !s)
            return s;

    // Element 3 is Program #2 (2.3); 1, 2 and 4 are Program #2 (the main window's rule).
    Result<QSqlQuery> tasks = m_database.query(
        QStringLiteral("select distinct INTEZM_ID, case when FLELEM_ID=3 then 1 else 0 end as MODE23 from FELADAT "
                       "where FLTIPUS_ID=2 and FLELEM_ID<5 order by INTEZM_ID, MODE23"));
    if (!tasks)
        return tasks.status();
    QList<QPair<int, bool>> institutions;
    while (tasks.value().next())
        institutions.append({tasks.value().value(0).toInt(), tasks.value().value(1).toInt() == 1});
    for (const auto &[institutionId, program23] : institutions) {
        if (Status s = writeLines(program23 ? QStringLiteral("P22_EBEV") : QStringLiteral("P21_EBEV"), institutionId,
                                  checkedLines(institutionId, program23));
            !s)
            return s;
        if (Status s = writeInstitution(program23 ? QStringLiteral("31") : QStringLiteral("2"), institutionId); !s)
            return s;
    }
    return guard.commit();
}

} // namespace zorvat::p2
