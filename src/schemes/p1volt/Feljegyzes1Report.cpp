/*
 * Builds the document for one note of the MEGALLAP table. The note's generated flag and label
 * choose the template and the document name. The constructor registers named SQL row sources,
 * calculated fields that write each figure's computation as text beside its value, and a few
 * tokens. The row sources read the current institution through :IntID, while :ID and :EBS come
 * from the note's id and line. prepare() reads the declaration-period months and, for the
 * generated 5.8.a. note, the pay totals into members; the headcount texts and the four total
 * tokens read those members when they are evaluated, so they show what the last prepare() stored.
 */
#include "Feljegyzes1Report.h"

#include "P1VoltDatabaseObjects.h"
#include "P1VoltReferenceData.h"

#include <core/Formats.h>
#include <db/Database.h>
#include <db/Dataset.h>
#include <db/DatasetRow.h>
#include <docgen/FieldFormats.h>
#include <docgen/ReportProvider.h>

#include <QSqlQuery>

#include <cmath>

namespace zorvat::p1volt {

namespace {

using docgen::ReportProvider;

// Compared with the trimmed label, so surrounding spaces do not stop a note from counting as the
// pay line.
const QString payLabel = QStringLiteral("5.8.a.");

QString whole(double value)
{
    return formats::formatFloat(value, QStringLiteral(",0"));
}

QString twoDecimals(double value)
{
    return formats::formatFloat(value, QStringLiteral(",0.00"));
}

// A value as the computation texts write it: digits, decimals only when there are any, no
// grouping; an empty value counts as 0.
QString plain(const QVariant &value)
{
    if (value.isNull())
        return QStringLiteral("0");
    return docgen::formatPlainFloat(value.toDouble());
}

// The period columns of the group headcount table with the sums of the first two periods.
QString groupHeadcountsSql()
{
    // Example: the stem TANSZERZ yields coalesce(L.TANSZERZ0, 0)+coalesce(L.TANSZERZ1, 0) as
    // TANSZERZ01, so a NULL in either period counts as 0 and the sum exists on every group row.
    QStringList sums;
    for (const char *stem : {"TANSZERZ", "HIANYSZAK", "SZAKMUNK", "SZAKKOZEP", "CSAKOSSZEF", "HALLGATO", "EMHALLGATO", "KIEGKEPZ"})
    {
        const QString x = QString::fromLatin1(stem);
        sums << QStringLiteral("coalesce(L.") + x + QStringLiteral("0, 0)+coalesce(L.") + x + QStringLiteral("1, 0) as ") + x
                    + QStringLiteral("01");
    }
    return QStringLiteral("select L.*, %1, O.MEGNEVEZES as SZAKMANEV, T.NEV as TANCSOPNEV from EBTANULOLETSZ2 L "
                          "left join OKJ O on O.ID=L.OKJ_ID left join TANCSOP T on T.ID=L.TANCSOP_ID where L.INTEZM_ID=:IntID")
        .arg(sums.join(QStringLiteral(", ")));
}

// The qualifications (VEGZETTSEG_ID) of an instructors' line: 71 the first, 72 the second
// and third, any other the fourth.
QString qualificationOf(int line)
{
    if (line == 71)
        return QStringLiteral("=1");
    if (line == 72)
        return QStringLiteral(" in (2, 3)");
    return QStringLiteral("=4");
}

// The pay check's selected instructors of some qualifications.
QString payRowsSql(const QString &qualification)
{
    // Only rows with ELLENORZOTT=1 are listed, and an empty qualification adds no filter. For
    // example, " in (2, 3)" appends " and D.VEGZETTSEG_ID in (2, 3)". Names that tie, including
    // NULL names sorted as empty text, fall back to P.ID, so the order is fixed.
    return QStringLiteral("select D.NEV, case when D.FOALLASU=1 then 'I' else 'N' end as FOALL, P.BEVALLBER, P.SZAMOLTBER, "
                          "P.ELTEROBER, P.ELTEROJARULEK from DOLGDIJAZAS P join DOLGOZO D on D.ID=P.DOLGOZO_ID "
                          "where P.INTEZM_ID=:IntID and P.ELLENORZOTT=1%1 order by coalesce(D.NEV, '') collate hu, P.ID")
        .arg(qualification.isEmpty() ? QString() : QStringLiteral(" and D.VEGZETTSEG_ID") + qualification);
}

QString payTotalsSql(const QString &qualification)
{
    // Each sum is coalesced to 0, and an aggregate without grouping returns one row, so a
    // qualification with no checked row still yields one row of zeros.
    return QStringLiteral("select coalesce(sum(P.BEVALLBER), 0) as BEVALLBER, coalesce(sum(P.SZAMOLTBER), 0) as SZAMOLTBER, "
                          "coalesce(sum(P.ELTEROBER), 0) as ELTEROBER, coalesce(sum(P.ELTEROJARULEK), 0) as ELTEROJARULEK "
                          "from DOLGDIJAZAS P join DOLGOZO D on D.ID=P.DOLGOZO_ID where P.INTEZM_ID=:IntID and P.ELLENORZOTT=1%1")
        .arg(qualification.isEmpty() ? QString() : QStringLiteral(" and D.VEGZETTSEG_ID") + qualification);
}

// The group of a generated note: "5_8a" for the pay line, else the label's first two
// characters ("31", "32", "33").
QString groupOf(const Feljegyzes1Report::Note &note)
{
    return note.label.trimmed() == payLabel ? QStringLiteral("5_8a") : note.label.trimmed().left(2);
}

struct Subject {
    int line;
    const char *text;
};
// The line values 71 and 75, 72 and 76, and 73 and 77 share a text; titleFor tells each pair apart
// by the suffix it adds from 75 up.
const Subject subjects[] = {
    {54, "Tanulószerződéssel rendelkező tanulók 2006/2007. II. félév"},
    {55, "Tanulószerződéssel rendelkező tanulók 2007/2008. I. félév"},
    {58, "Együttműködési megállapodás alapján képzett szakmunkásképző- és szakiskolai tanulók 2006/2007. II. félév"},
    {59, "Együttműködési megállapodás alapján képzett szakmunkásképző- és szakiskolai tanulók 2007/2008. I. félév"},
    {60, "Együttműködési megállapodás alapján képzett szakközépiskolai tanulók 2006/2007. II. félév"},
    {61, "Együttműködési megállapodás alapján képzett szakközépiskolai tanulók 2007/2008. I. félév"},
    {62, "Csak összefüggő szakmai gyakorlaton lévő tanulók átlag"},
    {63, "Felsőfokú szakképzésben résztvevő hallgatók 2006/2007. II. félév"},
    {64, "Felsőfokú szakképzésben résztvevő hallgatók 2007/2008. I. félév"},
    {65, "Felsőoktatásban résztvevő hallgatók 2006/2007. II. félév"},
    {66, "Felsőoktatásban résztvevő hallgatók 2007/2008. I. félév"},
    {68, "Kiegészítő gyakorlati képzésre átirányított tanulók átlag"},
    {71, "A munkaviszonyban lévő és középfokú (szakmunkás bizonyítvány) iskolai végzettséggel rendelkezők"},
    {75, "A munkaviszonyban lévő és középfokú (szakmunkás bizonyítvány) iskolai végzettséggel rendelkezők"},
    {72, "A munkaviszonyban lévő és középiskolai végzettséggel megszerzett szakirányú képzettséggel vagy mestervizsgával rendelkezők"},
    {76, "A munkaviszonyban lévő és középiskolai végzettséggel megszerzett szakirányú képzettséggel vagy mestervizsgával rendelkezők"},
    {73, "A munkaviszonyban lévő és felsőfokú végzettséggel rendelkezők"},
    {77, "A munkaviszonyban lévő és felsőfokú végzettséggel rendelkezők"},
};

} // namespace

Feljegyzes1Report::Feljegyzes1Report(const Note &note) : m_note(note)
{
    setTemplateName(templateNameFor(note));
    setDocumentName(documentNameFor(note));
    setScheme({QStringLiteral("11"), QStringLiteral("1"), {}});
    setCodeTable(QStringLiteral("DT_KODOK"));
    setUnknownTokens(docgen::UnknownTokens::Empty);
    // ID and EBS bind the :ID and :EBS parameters of the row sources registered below.
    setParameter(QStringLiteral("ID"), note.id);
    setParameter(QStringLiteral("EBS"), note.line);
    addRowSources();
    addCalculations();
    addTokens();
}

Feljegyzes1Report::Note Feljegyzes1Report::noteOf(const db::DatasetRow &row)
{
    // Reads the columns notesSql selects (ID, EBEVSZOV_ID, CIMKE, SORSZAM, GEPI) into a Note in
    // that order, with a NULL converted by QVariant to 0, an empty string or false.
    return Note{row.value(QStringLiteral("ID")).toInt(), row.value(QStringLiteral("EBEVSZOV_ID")).toInt(),
                row.value(QStringLiteral("CIMKE")).toString(), row.value(QStringLiteral("SORSZAM")).toInt(),
                row.value(QStringLiteral("GEPI")).toBool()};
}

QString Feljegyzes1Report::notesSql()
{
    // Only MEGALLAP rows with FELJEGYZES=1 are notes, and ordering by SORSZAM and then ID keeps
    // equal sequence numbers in a fixed order. The inner join drops a note whose EBEVSZOV_ID has
    // no EBEVSZOV row.
    return QStringLiteral("select M.*, ESZ.CIMKE, ESZ.SZOVEG, (select NEV from MEGALLAPMOD where ID=M.MEGALLAPMOD_ID) as MEGALLSZOV "
                          "from MEGALLAP M join EBEVSZOV ESZ on ESZ.ID=M.EBEVSZOV_ID "
                          "where M.INTEZM_ID=:IntID and M.FELJEGYZES=1 order by M.SORSZAM, M.ID");
}

QString Feljegyzes1Report::templateNameFor(const Note &note)
{
    // Example: a generated 5.8.a. note uses the template Feljegyzes1_5_8a, while every note that
    // is not generated shares Feljegyzes1NG whatever its label.
    return note.generated ? QStringLiteral("Feljegyzes1_") + groupOf(note) : QStringLiteral("Feljegyzes1NG");
}

QString Feljegyzes1Report::documentNameFor(const Note &note)
{
    QString label = note.label.trimmed();
    label.replace(QLatin1Char('.'), QLatin1Char('_'));
    // Example: the label " 5.8.a. " becomes 5_8_a_, giving Feljegyzes_5_8_a_ when generated and,
    // with sequence 3, Feljegyzes_5_8_a_3 otherwise; notes that are not generated and share a
    // label get distinct names only when their sequences differ.
    return QStringLiteral("Feljegyzes_") + label + (note.generated ? QString() : QString::number(note.sequence));
}

QString Feljegyzes1Report::titleFor(int line)
{
    QString subject;
    // The loop does not stop at a match, so the last entry for the line wins. A line absent from
    // subjects leaves the subject empty, and the title is then only the suffix.
    for (const Subject &s : subjects)
        if (s.line == line)
            subject = QString::fromUtf8(s.text);
    // A line below 75 gets the first suffix and any other the second, so 71 and 75 share the
    // subject but not the title.
    return subject + (line < 75 ? QStringLiteral(" létszámának kiszámítása")
                                : QStringLiteral("ből a csoportlétszámnak megfelelően elszámolható létszám kiszámítása"));
}

Feljegyzes1Report::Computation Feljegyzes1Report::headcountComputation(const QString &column, const QVariant &value0,
                                                                        const QVariant &value1, const QVariant &value2,
                                                                        const Months &months)
{
    // A third-period column shows only its own value in parentheses; for example, value2 12.5
    // gives the text (12.5) and the result 12.5 with two decimals.
    if (column.endsWith(QLatin1Char('2')))
        return {QLatin1Char('(') + plain(value2) + QLatin1Char(')'), twoDecimals(value2.toDouble())};
    // Checked after the third-period case. With months01 at 0, both the summed and the weighted
    // columns print 0, which also keeps the division below from dividing by zero.
    if (months.months01 == 0)
        return {QStringLiteral("0"), QStringLiteral("0")};
    // This branch expects the column to be the stem plus two characters, e.g. TANSZERZ01 gives
    // TANSZERZ.
    const QString stem = column.left(column.size() - 2);
    // These two stems are added, not weighted: value0 3 and value1 5 give the text 3+5 and the
    // result 8.
    if (stem == QLatin1String("CSAKOSSZEF") || stem == QLatin1String("EMHALLGATO"))
        return {plain(value0) + QLatin1Char('+') + plain(value1), twoDecimals(value0.toDouble() + value1.toDouble())};
    // Otherwise the two periods are weighted by their months. For example, value0 10, value1 14,
    // months0 4, months1 6 and months01 10 give (10*4+14*6)/10, that is 124/10 = 12.4 with two
    // decimals.
    return {QStringLiteral("(%1*%2+%3*%4)/%5")
                .arg(plain(value0))
                .arg(months.months0)
                .arg(plain(value1))
                .arg(months.months1)
                .arg(months.months01),
            twoDecimals((value0.toDouble() * months.months0 + value1.toDouble() * months.months1) / months.months01)};
}

void Feljegyzes1Report::addRowSources()
{
    const bool generated = m_note.generated;
    const QString group = generated ? groupOf(m_note) : QString();
    // When headcountColumn gives an empty string, the group filter below and the SZ calculations
    // are skipped.
    const QString column = headcountColumn(m_note.line);

    addRowSource(QStringLiteral("MR"), QStringLiteral("select M.*, ESZ.CIMKE, ESZ.SZOVEG, (select NEV from MEGALLAPMOD where "
                                                      "ID=M.MEGALLAPMOD_ID) as MEGALLSZOV from MEGALLAP M "
                                                      "join EBEVSZOV ESZ on ESZ.ID=M.EBEVSZOV_ID where M.ID=:ID"));
    // A group-31 note lists only the groups its line's column counts.
    QString groups = QStringLiteral("select * from (%1) X").arg(groupHeadcountsSql());
    // Example: a group-31 note whose column is TANSZERZ01 keeps only groups with TANSZERZ01>0,
    // while notes of other groups list every group.
    if (group == QLatin1String("31") && !column.isEmpty())
        groups += QStringLiteral(" where X.%1>0").arg(column);
    addRowSource(QStringLiteral("SZ"), groups + QStringLiteral(" order by coalesce(X.TANCSOPNEV, '') collate hu, X.ID"));
    addRowSource(QStringLiteral("SZO"), QStringLiteral("select * from ALELTERES where INTEZM_ID=:IntID and EBEVSZOV_ID=:EBS"));
    // D lists the institution's instructors of the line's qualification that have a positive hour
    // average. It leaves out DOLGMINOS_ID 3 and keeps NULL through the coalesce.
    addRowSource(QStringLiteral("D"), QStringLiteral("select D.NEV as DOLGOZONEV, D.ORAKSZAMA0, D.ORAKSZAMA1, D.ORAKSZAMA2, D.ID, V.ORAATLAG "
                                                     "from DOLGOZO D join V_DLGORAATLAG V on V.DOLGOZO_ID=D.ID "
                                                     "where D.INTEZM_ID=:IntID and V.ORAATLAG>0 and coalesce(V.DOLGMINOS_ID, 0)<>3 "
                                                     "and V.VEGZETTSEG_ID%1 order by coalesce(D.NEV, '') collate hu, D.ID")
                                          .arg(qualificationOf(m_note.line)),
                 {}, {{QStringLiteral("ORAATLAG"), db::FieldType::Float}});
    addRowSource(QStringLiteral("DO"), QStringLiteral("select E.ELLENORZENDO as BEVALLAS, V.ORAATLAG from EBEV E "
                                                      "join V_DATLLETSZ V on V.INTEZM_ID=E.INTEZM_ID and V.VEGZETTSEG=E.EBEVSZOV_ID-70 "
                                                      "where E.INTEZM_ID=:IntID and E.EBEVSZOV_ID=:EBS"),
                 {}, {{QStringLiteral("BEVALLAS"), db::FieldType::Float}, {QStringLiteral("ORAATLAG"), db::FieldType::Float}});
    // A group-33 note lists the accounted headcounts of its line's qualification.
    QString accounted = QStringLiteral("select V.*, D.NEV as DOLGOZONEV from V_DELSZLETSZAM V join DOLGOZO D on D.ID=V.DOLGOZO_ID "
                                       "where V.INTEZM_ID=:IntID");
    if (group == QLatin1String("33"))
        accounted += QStringLiteral(" and V.VEGZETTSEG=%1").arg(m_note.line - 74);
    addRowSource(QStringLiteral("CS"), accounted + QStringLiteral(" order by coalesce(D.NEV, '') collate hu, D.ID"));
    addRowSource(QStringLiteral("CSO"), QStringLiteral("select * from DELSZLETSZAM where INTEZM_ID=:IntID and EBEVSZOV_ID=:EBS"));
    // These are the same filters qualificationOf returns for 71, 72 and any other line. A1 to A3
    // and O1 to O3 take them in this order, and O without a filter totals every checked row.
    const QString qualifications[] = {QStringLiteral("=1"), QStringLiteral(" in (2, 3)"), QStringLiteral("=4")};
    const QHash<QString, db::FieldType> amounts{{QStringLiteral("BEVALLBER"), db::FieldType::Float},
                                                {QStringLiteral("SZAMOLTBER"), db::FieldType::Float},
                                                {QStringLiteral("ELTEROBER"), db::FieldType::Float},
                                                {QStringLiteral("ELTEROJARULEK"), db::FieldType::Float}};
    for (int n = 1; n <= 3; ++n) {
        addRowSource(QStringLiteral("A%1").arg(n), payRowsSql(qualifications[n - 1]));
        addRowSource(QStringLiteral("O%1").arg(n), payTotalsSql(qualifications[n - 1]), {}, amounts);
    }
    addRowSource(QStringLiteral("O"), payTotalsSql({}), {}, amounts);
    addRowSource(QStringLiteral("BVH"), QStringLiteral("select * from BEVIDOHOMNAP where INTEZM_ID=:IntID and TIPUS=0"));
    // 58aKijel counts checked and unchecked pay rows, with a NULL ELLENORZOTT counting as
    // unchecked, and sums the amounts over all rows, checked or not.
    addRowSource(QStringLiteral("58aKijel"),
                 QStringLiteral("select coalesce(sum(case when ELLENORZOTT=1 then 1 else 0 end), 0) as ELL, "
                                "coalesce(sum(case when coalesce(ELLENORZOTT, 0)=0 then 1 else 0 end), 0) as NELL, "
                                "coalesce(sum(BEVALLBER), 0) as BEVALLBER, coalesce(sum(ELTEROBER), 0) as ELTEROBER, "
                                "coalesce(sum(ELTEROJARULEK), 0) as ELTEROJARULEK from DOLGDIJAZAS where INTEZM_ID=:IntID"),
                 {}, {{QStringLiteral("ELL"), db::FieldType::Integer}, {QStringLiteral("NELL"), db::FieldType::Integer},
                      {QStringLiteral("BEVALLBER"), db::FieldType::Float}, {QStringLiteral("ELTEROBER"), db::FieldType::Float},
                      {QStringLiteral("ELTEROJARULEK"), db::FieldType::Float}});
}

void Feljegyzes1Report::addCalculations()
{
    using db::Dataset;
    const QString column = headcountColumn(m_note.line);
    // The column is captured by value, but m_months is read through this when the field is
    // evaluated, so it reflects the last prepare().
    auto headcount = [this, column](const Dataset &r) {
        if (column.isEmpty())
            return Computation{};
        // A column ending in 2 drops one character and any other drops two, e.g. TANSZERZ2 and
        // TANSZERZ01 both give TANSZERZ, whose 0, 1 and 2 columns are then read from the row.
        const QString stem = column.endsWith(QLatin1Char('2')) ? column.left(column.size() - 1) : column.left(column.size() - 2);
        return headcountComputation(column, r.value(stem + QLatin1Char('0')), r.value(stem + QLatin1Char('1')),
                                    r.value(stem + QLatin1Char('2')), m_months);
    };
    addCalculatedField(QStringLiteral("SZ"), QStringLiteral("SZAMITAS"), [headcount](ReportProvider &, const Dataset &r) { return headcount(r).text; });
    addCalculatedField(QStringLiteral("SZ"), QStringLiteral("ATLAG"), [headcount](ReportProvider &, const Dataset &r) { return headcount(r).result; });

    // Each instructor's months come from DLGTELJHO.
    addCalculatedField(QStringLiteral("D"), QStringLiteral("SZAMITAS"), [](ReportProvider &data, const Dataset &r) {
        // A failed read is reported through fail() and leaves this field empty.
        const Result<ServiceMonths> months = dlgTeljHo(data.database(), r.value(QStringLiteral("ID")).toInt());
        if (!months) {
            data.fail(months.message());
            return QString();
        }
        // Example: hours 20, 22 and 0 over 4, 6 and 0 months, with 10 months in all, give
        // (20*4+22*6+0*0):(8*10.00), the last number printed with two decimals.
        return QStringLiteral("(%1*%2+%3*%4+%5*%6):(8*%7)")
            .arg(plain(r.value(QStringLiteral("ORAKSZAMA0"))))
            .arg(months->months0)
            .arg(plain(r.value(QStringLiteral("ORAKSZAMA1"))))
            .arg(months->months1)
            .arg(plain(r.value(QStringLiteral("ORAKSZAMA2"))))
            .arg(months->months2)
            .arg(twoDecimals(months->months));
    });
    addCalculatedField(QStringLiteral("D"), QStringLiteral("ATLAG"), [](ReportProvider &, const Dataset &r) {
        return twoDecimals(r.value(QStringLiteral("ORAATLAG")).toDouble());
    });

    addCalculatedField(QStringLiteral("CS"), QStringLiteral("SZAMITAS"), [](ReportProvider &, const Dataset &r) {
        QStringList terms;
        double weights = 0;
        // Each period p adds the term LSZp*TENYEZO3p*GYAKNAPARANYp and adds its TENYEZO3p to the
        // divisor; for example, weights 0.5, 0.5 and 0 give the divisor 1.00.
        for (int p = 0; p <= 2; ++p) {
            terms << plain(r.value(QStringLiteral("LSZ%1").arg(p))) + QLatin1Char('*') + plain(r.value(QStringLiteral("TENYEZO3%1").arg(p)))
                         + QLatin1Char('*') + plain(r.value(QStringLiteral("GYAKNAPARANY%1").arg(p)));
            weights += r.value(QStringLiteral("TENYEZO3%1").arg(p)).toDouble();
        }
        return QLatin1Char('(') + terms.join(QLatin1Char('+')) + QStringLiteral(")/") + twoDecimals(weights);
    });
    addCalculatedField(QStringLiteral("CS"), QStringLiteral("ATLAG"), [](ReportProvider &, const Dataset &r) {
        return twoDecimals(r.value(QStringLiteral("ALERTEK2T")).toDouble());
    });

    // The line's figure against the declaration: computed with two decimals, rounded, declared, difference.
    for (const char *source : {"SZO", "CSO"}) {
        const QString s = QString::fromLatin1(source);
        addCalculatedField(s, QStringLiteral("OSSZ"), [](ReportProvider &, const Dataset &r) { return twoDecimals(r.value(QStringLiteral("ALERTEK2T")).toDouble()); });
        addCalculatedField(s, QStringLiteral("OSSZK"), [](ReportProvider &, const Dataset &r) { return whole(r.value(QStringLiteral("ALERTEK")).toDouble()); });
        addCalculatedField(s, QStringLiteral("BEVALL"), [](ReportProvider &, const Dataset &r) { return whole(r.value(QStringLiteral("EBERTEK")).toDouble()); });
        addCalculatedField(s, QStringLiteral("KULONB"), [](ReportProvider &, const Dataset &r) {
            return whole(r.value(QStringLiteral("ALERTEK")).toDouble() - r.value(QStringLiteral("EBERTEK")).toDouble());
        });
    }
    // std::round rounds halves away from zero, e.g. 12.5 to 13. OSSZK and KULONB use this rounded
    // value, so the difference compares a whole figure with BEVALLAS.
    auto rounded = [](const Dataset &r) { return std::round(r.value(QStringLiteral("ORAATLAG")).toDouble()); };
    addCalculatedField(QStringLiteral("DO"), QStringLiteral("ORAATLAGA"), [rounded](ReportProvider &, const Dataset &r) { return whole(rounded(r)); });
    addCalculatedField(QStringLiteral("DO"), QStringLiteral("OSSZ"), [](ReportProvider &, const Dataset &r) { return twoDecimals(r.value(QStringLiteral("ORAATLAG")).toDouble()); });
    addCalculatedField(QStringLiteral("DO"), QStringLiteral("OSSZK"), [rounded](ReportProvider &, const Dataset &r) { return whole(rounded(r)); });
    addCalculatedField(QStringLiteral("DO"), QStringLiteral("BEVALL"), [](ReportProvider &, const Dataset &r) { return whole(r.value(QStringLiteral("BEVALLAS")).toDouble()); });
    addCalculatedField(QStringLiteral("DO"), QStringLiteral("KULONB"), [rounded](ReportProvider &, const Dataset &r) {
        return whole(rounded(r) - r.value(QStringLiteral("BEVALLAS")).toDouble());
    });
}

void Feljegyzes1Report::addTokens()
{
    const int line = m_note.line;
    addToken(QStringLiteral("KIKRE"), [line](ReportProvider &) { return titleFor(line); });
    // These tokens read members that prepare() fills only for the generated 5.8.a. note, so for
    // other notes they print whatever the members held before.
    addToken(QStringLiteral("XOKT"), [this](ReportProvider &) { return whole(m_allRows); });
    addToken(QStringLiteral("YOKT"), [this](ReportProvider &) { return whole(m_selectedRows); });
    addToken(QStringLiteral("BEVALLOSSZ"), [this](ReportProvider &) { return whole(m_declaredTotal); });
    addToken(QStringLiteral("ELTEROOSSZ"), [this](ReportProvider &) { return whole(m_differenceTotal); });
}

Status Feljegyzes1Report::prepare(ReportProvider &data)
{
    db::Database &database = data.database();
    const QVariantMap institution{{QStringLiteral("IntID"), data.context().institutionId}};
    // The months of the declaration period (BVH), read with the window.
    auto months = database.query(QStringLiteral("select HOSZAM0, HOSZAM1, HOSZAM0P1 from BEVIDOHOMNAP where INTEZM_ID=:IntID and TIPUS=0"),
                                 institution);
    if (!months)
        return months.status();
    // Reset first, so an institution without a TIPUS 0 row leaves all months at 0, and
    // headcountComputation then prints 0 instead of dividing.
    m_months = {};
    if (months.value().next())
        m_months = {months.value().value(0).toInt(), months.value().value(1).toInt(), months.value().value(2).toInt()};

    if (m_note.generated && groupOf(m_note) == QLatin1String("5_8a")) {
        // The first column counts checked rows and count(*) counts all rows, which YOKT and XOKT
        // show. The last column adds both difference sums, each coalesced so that a NULL sum does
        // not make the total NULL.
        auto pay = database.query(QStringLiteral("select coalesce(sum(case when ELLENORZOTT=1 then 1 else 0 end), 0), count(*), "
                                                 "coalesce(sum(BEVALLBER), 0), coalesce(sum(ELTEROBER), 0)+coalesce(sum(ELTEROJARULEK), 0) "
                                                 "from DOLGDIJAZAS where INTEZM_ID=:IntID"),
                                  institution);
        if (!pay)
            return pay.status();
        // An aggregate without grouping returns one row, so next() finds it after a successful
        // query. The coalesces keep the values at 0 when the institution has no pay rows.
        if (pay.value().next()) {
            m_selectedRows = pay.value().value(0).toDouble();
            m_allRows = pay.value().value(1).toDouble();
            m_declaredTotal = pay.value().value(2).toDouble();
            m_differenceTotal = pay.value().value(3).toDouble();
        }
    }
    return Status::ok();
}

} // namespace zorvat::p1volt
