/*
 * Builds the on-site inspection report: the constructor registers the template, scheme, row
 * sources, tokens and conditions. prepare() runs recalcEBEV, then caches each line's two amounts
 * by trimmed upper-case label in m_lines, whether EEB has any row, the workshop counts and the
 * overall difference. Token and condition callbacks read only that cache and the row sources, so
 * they depend on prepare() having run. A line code inside a token goes through lineLabel() and
 * codeAmounts(); a label the institution lacks makes the callback call data.fail and yield an
 * empty text or zeroed amounts.
 */
#include "HelyszEllJk1Report.h"

#include "P1VoltDatabaseObjects.h"

#include <core/Formats.h>
#include <db/Database.h>
#include <db/Dataset.h>
#include <docgen/ReportProvider.h>

#include <QSqlQuery>

#include <cmath>

namespace zorvat::p1volt {

namespace {

using db::FieldType;
using docgen::ReportProvider;

// Every amount the tokens print goes through this one ",0" format.
QString whole(double value)
{
    return formats::formatFloat(value, QStringLiteral(",0"));
}

// Amounts are inserted after integers, so a name given in both lists ends as Float.
QHash<QString, FieldType> types(std::initializer_list<const char *> integers, std::initializer_list<const char *> amounts = {})
{
    QHash<QString, FieldType> map;
    for (const char *name : integers)
        map.insert(QString::fromLatin1(name), FieldType::Integer);
    for (const char *name : amounts)
        map.insert(QString::fromLatin1(name), FieldType::Float);
    return map;
}

// Starts with a space and ends inside the where clause, so callers append " and ..." or " order by
// ..." directly.
const QString linesFrom = QStringLiteral(" from EBEV EB join EBEVSZOV ESZ on ESZ.ID=EB.EBEVSZOV_ID where EB.INTEZM_ID=:IntID");
// A null SZAMITOTT counts as 0, i.e. as not computed.
const QString computed = QStringLiteral("coalesce(ESZ.SZAMITOTT, 0)<>0");

QString elvegzesSql()
{
    // SZAM counts non-computed lines, ELL counts inspected lines of any kind; coalesce gives 0
    // instead of null when the institution has no lines. Three lines, one computed, two with
    // ELLENORZOTT set give SZAM 2 and ELL 2.
    return QStringLiteral("select coalesce(sum(case when %1 then 0 else 1 end), 0) as SZAM, "
                          "coalesce(sum(case when coalesce(EB.ELLENORZOTT, 0)<>0 then 1 else 0 end), 0) as ELL")
               .arg(computed)
        + linesFrom;
}

QString eebSql()
{
    // A computed line's HELL is HELLELFOG − ELLENORZENDO, any other line keeps its stored HELL; a
    // row is kept when HELL is non-zero or a computed line's two amounts differ.
    return QStringLiteral("select ESZ.CIMKE, ESZ.SZOVEG, ESZ.DSPFORMAT, case when %1 then "
                          "coalesce(EB.HELLELFOG, 0)-coalesce(EB.ELLENORZENDO, 0) else EB.HELL end as HELL")
               .arg(computed)
        + linesFrom
        + QStringLiteral(" and (coalesce(EB.HELL, 0)<>0 or (%1 and coalesce(EB.ELLENORZENDO, 0)<>coalesce(EB.HELLELFOG, 0))) "
                         "order by EB.EBEVSZOV_ID")
              .arg(computed);
}

// The lines with at least one finding with an objected amount, by label.
QString mellSql()
{
    // One row per line even with several findings; ties in CIMKE are ordered by ID.
    return QStringLiteral("select distinct ESZ.CIMKE, ESZ.SZOVEG, ESZ.ID from MEGALLAP M join EBEVSZOV ESZ on ESZ.ID=M.EBEVSZOV_ID "
                          "where M.INTEZM_ID=:IntID and coalesce(M.KIFOGOSSZEG, 0)<>0 order by ESZ.CIMKE, ESZ.ID");
}

// Every finding of the line, those without an objected amount too.
QString mrSql()
{
    // :EbevszovID is bound from MELL.ID, so the rows follow the current MELL line.
    return QStringLiteral("select M.*, ESZ.CIMKE, ESZ.SZOVEG, (select NEV from MEGALLAPMOD where ID=M.MEGALLAPMOD_ID) as MEGALLSZOV "
                          "from MEGALLAP M join EBEVSZOV ESZ on ESZ.ID=M.EBEVSZOV_ID "
                          "where M.INTEZM_ID=:IntID and M.EBEVSZOV_ID=:EbevszovID order by M.SORSZAM, M.ID");
}

QString tanmSql()
{
    // Always one row: with no workshops TANMDB and VANKAM are both 0.
    return QStringLiteral("select count(*) as TANMDB, coalesce(sum(case when coalesce(VANKAMTAN, 0)<>0 then 1 else 0 end), 0) as VANKAM "
                          "from TANMUHELY where INTEZM_ID=:IntID");
}

// Exactly two characters, both digits: "13" gives 13 with ok true, "1a" or "133" give 0 with ok
// false.
int twoDigits(const QString &text, bool *ok)
{
    *ok = text.size() == 2 && text.at(0).isDigit() && text.at(1).isDigit();
    return *ok ? text.toInt() : 0;
}

} // namespace

HelyszEllJk1Report::HelyszEllJk1Report()
{
    setTemplateName(QStringLiteral("HelyszEllJk1"));
    setDocumentName(QStringLiteral("HelyszEllJk"));
    setScheme({QStringLiteral("11"), QStringLiteral("1"), {}});
    setCodeTable(QStringLiteral("DT_KODOK"));
    addRowSources();
    addTokens();
    addConditions();
}

void HelyszEllJk1Report::addRowSources()
{
    addRowSource(QStringLiteral("ELVEGZES"), elvegzesSql(), {}, types({"SZAM", "ELL"}));
    // Every line of the institution with its label, used as it stands in the database.
    addRowSource(QStringLiteral("EBEV"), QStringLiteral("select EB.*, ESZ.CIMKE") + linesFrom + QStringLiteral(" order by EB.EBEVSZOV_ID"));
    addRowSource(QStringLiteral("EEB"), eebSql(), {}, types({}, {"HELL"}));
    addRowSource(QStringLiteral("MELL"), mellSql());
    // Each step of MELL starts MR again on the findings of the new line.
    addRowSource(QStringLiteral("MR"), mrSql(), {{QStringLiteral("EbevszovID"), QStringLiteral("MELL"), QStringLiteral("ID")}});
    addRowSource(QStringLiteral("EB06"), QStringLiteral("select EB.*, ESZ.CIMKE, ESZ.SZOVEG, ESZ.DSPFORMAT") + linesFrom
                                              + QStringLiteral(" order by EB.EBEVSZOV_ID"));
    addRowSource(QStringLiteral("TANM"), tanmSql(), {}, types({"TANMDB", "VANKAM"}));
    // Only workshops with VANKAMTAN exactly 1.
    addRowSource(QStringLiteral("VKT"), QStringLiteral("select * from TANMUHELY where INTEZM_ID=:IntID and VANKAMTAN=1 order by ID"));
    // IE is "Igen" only for IRASBERT = 1; any other value, null included, gives "Nem".
    addRowSource(QStringLiteral("AV"), QStringLiteral("select A.*, case when A.IRASBERT=1 then 'Igen' else 'Nem' end as IE "
                                                      "from ADATVALT A where A.INTEZM_ID=:IntID order by A.ID"));
    addRowSource(QStringLiteral("KODOK"), QStringLiteral("select ID, CSOPORT, SORSZAM, NEV from DT_KODOK order by ID"));
}

std::optional<QString> HelyszEllJk1Report::lineLabel(const QString &code)
{
    // The four codes without a letter map straight to their label: "9" → "9.", "25" → "25.".
    for (const char *whole : {"9", "10", "24", "25"})
        if (code == QLatin1String(whole))
            return code + QLatin1Char('.');
    // "13A" → "13.a." with the letter lowered; "1AB" fails the digit test and "_O" has no letter
    // at the end, so both fall through to nullopt.
    if (code.size() == 3 && code.at(2).isLetter()) {
        bool ok = false;
        twoDigits(code.left(2), &ok);
        if (ok)
            return code.left(2) + QLatin1Char('.') + code.at(2).toLower() + QLatin1Char('.');
    }
    return std::nullopt;
}

QString HelyszEllJk1Report::completionText(int lines, int inspected)
{
    // The equality test comes first, so 0 lines with 0 inspected count as complete; 10 lines with
    // 4 inspected give the partial text, 0 inspected the failed one.
    if (inspected == lines)
        return QStringLiteral("teljeskörűen elvégezte");
    if (inspected != 0)
        return QStringLiteral("részben tudta elvégezni");
    return QStringLiteral("nem tudta elvégezni.");
}

QString HelyszEllJk1Report::completionDetail(int lines, int inspected)
{
    // Empty when complete; otherwise the heading that lists skipped lines or the reasons of
    // failure.
    if (inspected == lines)
        return {};
    if (inspected != 0)
        return QStringLiteral("Nem kerültek ellenőrzésre a bevallás következőkben felsorolt sorai: ");
    return QStringLiteral("A helyszíni ellenőrzés meghiúsulásának okai: ");
}

QString HelyszEllJk1Report::conclusionText(double difference)
{
    // The sign only picks the wording, since the number is printed from fabs: −1500 and 1500 print
    // the same figure, a negative one in the institution's favour.
    if (difference == 0)
        return QStringLiteral("számszerűsített megállapítást nem");
    return whole(std::fabs(difference)) + QStringLiteral(" eFt ellenőrzött ")
        + (difference < 0 ? QStringLiteral("javára járó összegű") : QStringLiteral("által befizetendő összegű"))
        + QStringLiteral(" megállapítást");
}

std::optional<HelyszEllJk1Report::Amounts> HelyszEllJk1Report::lineAmounts(const QString &label) const
{
    // Keys were trimmed and upper-cased in prepare(); the argument is only upper-cased, so "13.a."
    // and "13.A." match but a label with spaces does not.
    const auto it = m_lines.constFind(label.toUpper());
    if (it == m_lines.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<HelyszEllJk1Report::Amounts> HelyszEllJk1Report::codeAmounts(const QString &code, QString *missingLabel) const
{
    // Records only the first label that is missing; later misses leave it unchanged.
    auto line = [&](const QString &label) {
        std::optional<Amounts> a = lineAmounts(label);
        if (!a && missingLabel && missingLabel->isEmpty())
            *missingLabel = label;
        return a;
    };
    // All three lines are looked up before the check, so missingLabel names the first missing one
    // in the order 11.b., 24., 25.
    if (isOverall(code)) {
        // The overall figure: −(11.b.) + (24.) + (25.).
        const std::optional<Amounts> reducing = line(QStringLiteral("11.b."));
        const std::optional<Amounts> paid = line(QStringLiteral("24."));
        const std::optional<Amounts> reclaimed = line(QStringLiteral("25."));
        if (!reducing || !paid || !reclaimed)
            return std::nullopt;
        // With toInspect 100 on 11.b., 30 on 24. and 20 on 25. the overall toInspect is −100 + 30
        // + 20 = −50; accepted is built the same way.
        return Amounts{-reducing->toInspect + paid->toInspect + reclaimed->toInspect,
                       -reducing->accepted + paid->accepted + reclaimed->accepted};
    }
    // A code that names no line is looked up as it is written, and so is missing too.
    return line(lineLabel(code).value_or(code));
}

void HelyszEllJk1Report::addTokens()
{
    // On a miss the document is failed with the missing label and nullopt returned, so the token
    // yields an empty text.
    auto amounts = [this](ReportProvider &data, const QString &code) -> std::optional<Amounts> {
        QString missing;
        std::optional<Amounts> a = codeAmounts(code, &missing);
        if (!a)
            data.fail(QStringLiteral("Nem létező EBEV sor: ") + missing);
        return a;
    };
    addTokenFamily(QStringLiteral("ELLENORZENDO"), [amounts](ReportProvider &data, const QString &token) {
        // "ELLENORZENDO" has 12 characters, so "ELLENORZENDO13A" gives "13A" and "ELLENORZENDO9"
        // gives "9"; mid() returns fewer than three characters when the token is shorter.
        const std::optional<Amounts> a = amounts(data, token.mid(12, 3));
        return a ? whole(a->toInspect) : QString();
    });
    addTokenFamily(QStringLiteral("HELLELFOG"), [amounts](ReportProvider &data, const QString &token) {
        // "HELLELFOG" has 9 characters, so "HELLELFOG24" gives "24".
        const std::optional<Amounts> a = amounts(data, token.mid(9, 3));
        return a ? whole(a->accepted) : QString();
    });
    addTokenFamily(QStringLiteral("HELL"), [this, amounts](ReportProvider &data, const QString &token) {
        // "HELL" has 4 characters, so "HELL_O" gives "_O".
        const QString code = token.mid(4, 3);
        const std::optional<Amounts> a = amounts(data, code);
        if (!a)
            return QString();
        // accepted − toInspect; for "_O" this rewrites the value prepare() stored, from the same
        // cached amounts.
        const double difference = a->accepted - a->toInspect;
        if (isOverall(code))
            m_overallDifference = difference;
        return whole(difference);
    });
    auto completion = [](ReportProvider &data, bool detail) {
        const int lines = data.value(QStringLiteral("ELVEGZES"), QStringLiteral("SZAM")).toInt();
        const int inspected = data.value(QStringLiteral("ELVEGZES"), QStringLiteral("ELL")).toInt();
        return detail ? completionDetail(lines, inspected) : completionText(lines, inspected);
    };
    addToken(QStringLiteral("ELVEGZES1"), [completion](ReportProvider &data) { return completion(data, false); });
    addToken(QStringLiteral("ELVEGZES2"), [completion](ReportProvider &data) { return completion(data, true); });
    // Reads the difference prepare() computed, so the token's place in the template does not
    // change its text.
    addToken(QStringLiteral("VEGKOV1"), [this](ReportProvider &) { return conclusionText(m_overallDifference); });
    addToken(QStringLiteral("MELLSSZ"), [](ReportProvider &data) {
        // The current MELL record number plus 2: record number 0 prints "2".
        return QString::number(data.recordNumber(QStringLiteral("MELL")) + 2);
    });
    // VANKAM counts a subset of the rows TANMDB counts, so the shortfall is never negative.
    addToken(QStringLiteral("KAMHIANY"), [this](ReportProvider &) { return QString::number(m_workshops - m_certifiedWorkshops); });
}

void HelyszEllJk1Report::addConditions()
{
    auto flag = [](ReportProvider &data, const char *column) {
        return data.institutionValue(QString::fromLatin1(column)).toBool();
    };
    // A condition over lines the institution lacks stops the document like the tokens do.
    auto amounts = [this](ReportProvider &data, const QString &label) {
        std::optional<Amounts> a = lineAmounts(label);
        if (!a)
            data.fail(QStringLiteral("Nem létező EBEV sor: ") + label);
        return a.value_or(Amounts{});
    };
    auto chamberCertified = [this, amounts](ReportProvider &data) {
        return m_certifiedWorkshops >= m_workshops
            && whole(amounts(data, QStringLiteral("9.")).accepted) != QLatin1String("0");
    };
    addCondition(QStringLiteral("NEMVOLTELVEGEZVE"), [](ReportProvider &data) {
        // True when no line was inspected.
        return data.value(QStringLiteral("ELVEGZES"), QStringLiteral("ELL")).toInt() == 0;
    });
    addCondition(QStringLiteral("NEMVOLTATIR"), [flag, amounts](ReportProvider &data) {
        return !flag(data, "VOLTIDEIGLATIR") && amounts(data, QStringLiteral("31.6.")).accepted == 0;
    });
    addCondition(QStringLiteral("NEMVOLT13"), [amounts](ReportProvider &data) {
        // Each of the three lines must exist; a missing one fails the document and adds 0.
        return amounts(data, QStringLiteral("13.a.")).toInspect + amounts(data, QStringLiteral("13.b.")).toInspect
                   + amounts(data, QStringLiteral("13.c.")).toInspect
            == 0;
    });
    addCondition(QStringLiteral("NEMVOLT14"), [amounts](ReportProvider &data) { return amounts(data, QStringLiteral("14.")).accepted == 0; });
    addCondition(QStringLiteral("NEMVOLT15"), [amounts](ReportProvider &data) { return amounts(data, QStringLiteral("15.")).accepted == 0; });
    // Set in prepare() from whether EEB has any row.
    addCondition(QStringLiteral("VOLTELTERES"), [this](ReportProvider &) { return m_hasDifference; });
    addCondition(QStringLiteral("NEMVOLTELTERES"), [this](ReportProvider &) { return !m_hasDifference; });
    addCondition(QStringLiteral("KAMMEGVAN"), [chamberCertified](ReportProvider &data) { return chamberCertified(data); });
    // The "!" names are separate conditions registered as negations of the same test.
    addCondition(QStringLiteral("!KAMMEGVAN"), [chamberCertified](ReportProvider &data) { return !chamberCertified(data); });
    addCondition(QStringLiteral("ADATVALT"), [flag](ReportProvider &data) { return flag(data, "VOLTSZERZVALT"); });
    addCondition(QStringLiteral("ADATNEMVALT"), [flag](ReportProvider &data) { return !flag(data, "VOLTSZERZVALT"); });
    addCondition(QStringLiteral("VOLTKOZTART"), [flag](ReportProvider &data) { return flag(data, "VOLTKOZTART"); });
    addCondition(QStringLiteral("!VOLTKOZTART"), [flag](ReportProvider &data) { return !flag(data, "VOLTKOZTART"); });
}

Status HelyszEllJk1Report::prepare(ReportProvider &data)
{
    db::Database &database = data.database();
    const int institutionId = data.context().institutionId;
    // The report prints freshly computed lines.
    if (Status s = recalcEBEV(database, institutionId); !s)
        return s;

    // Cleared so a second prepare() keeps no label from an earlier run.
    m_lines.clear();
    auto lines = database.query(QStringLiteral("select ESZ.CIMKE, EB.ELLENORZENDO, EB.HELLELFOG") + linesFrom,
                                {{QStringLiteral("IntID"), institutionId}});
    if (!lines)
        return lines.status();
    // With duplicate labels the later row replaces the earlier one in the hash.
    while (lines.value().next())
        m_lines.insert(lines.value().value(0).toString().trimmed().toUpper(),
                       Amounts{lines.value().value(1).toDouble(), lines.value().value(2).toDouble()});

    // Wrapping eebSql() in a count gives EEB's row count without reading its rows.
    auto changed = database.scalar(QStringLiteral("select count(*) from (") + eebSql() + QStringLiteral(") X"),
                                   {{QStringLiteral("IntID"), institutionId}});
    if (!changed)
        return changed.status();
    m_hasDifference = changed->toInt() > 0;

    auto workshops = database.query(tanmSql(), {{QStringLiteral("IntID"), institutionId}});
    if (!workshops)
        return workshops.status();
    // Reset first so a missing result row leaves 0, not an earlier run's counts.
    m_workshops = m_certifiedWorkshops = 0;
    if (workshops.value().next()) {
        m_workshops = workshops.value().value(0).toInt();
        m_certifiedWorkshops = workshops.value().value(1).toInt();
    }

    // D before the template is read, so VEGKOV1 does not depend on where "HELL_O" stands.
    const std::optional<Amounts> overall = codeAmounts(QStringLiteral("_O"));
    m_overallDifference = overall ? overall->accepted - overall->toInspect : 0;
    return Status::ok();
}

} // namespace zorvat::p1volt
