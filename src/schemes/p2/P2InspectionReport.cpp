/*
 * Builds the on-site inspection report for one P2Mode. The constructor registers the row sources,
 * tokens and conditions. The tokens and conditions are closures that read m_figures by reference,
 * so they print whatever the last prepare() stored, and prepare() has to run before any of them is
 * asked. prepare() picks the scheme code, task text and template from the institution's tasks,
 * then fills m_figures through readReportFigures. The static helpers vatText, scopeText and
 * conclusionText turn those figures and the institution's flags into fixed Hungarian sentences.
 */
#include "P2InspectionReport.h"

#include "P2InspectionReportSql.h"
#include "P2ReferenceData.h"

#include <core/Formats.h>
#include <db/Database.h>
#include <db/Dataset.h>
#include <docgen/ReportProvider.h>
#include <docgen/TaskRows.h>

#include <algorithm>

namespace zorvat::p2 {

namespace {

using db::FieldType;
using docgen::ReportProvider;

// Amounts printed by the tokens use the same ",0" pattern that the constructor sets as the integer
// field format, so token amounts and row-source integers look alike.
QString whole(double value)
{
    return formats::formatFloat(value, QStringLiteral(",0"));
}

// Used for ratios such as P2_TAMARANY and ELLTAMARANY, which keep two decimals.
QString twoDecimals(double value)
{
    return formats::formatFloat(value, QStringLiteral("0.00"));
}

// Builds the field-type map passed to addRowSource. Names in integers map to Integer and names in
// amounts map to Float. A name given in both lists ends up Float, because the second insert
// overwrites the first.
QHash<QString, FieldType> types(std::initializer_list<const char *> integers, std::initializer_list<const char *> amounts = {})
{
    QHash<QString, FieldType> map;
    for (const char *name : integers)
        map.insert(QString::fromLatin1(name), FieldType::Integer);
    for (const char *name : amounts)
        map.insert(QString::fromLatin1(name), FieldType::Float);
    return map;
}

// The Program #2 task types and the element of Program #2 (2.3).
constexpr int program2TaskType = 2;
constexpr int program23Element = 3;

} // namespace

// The template and scheme set here are defaults. For Program #2, prepare() later replaces the
// scheme with one carrying the task element and swaps in the MOB template when the contract flag
// asks for it.
P2InspectionReport::P2InspectionReport(const P2Mode &mode) : m_mode(mode)
{
    setTemplateName(mode.isProgram23() ? QStringLiteral("HelyszEllJk22") : QStringLiteral("HelyszEllJk21"));
    setDocumentName(QStringLiteral("HelyszEllJk"));
    // The third member, the task text, stays empty until prepare() finds the scheme's task.
    setScheme({mode.isProgram23() ? QStringLiteral("23") : QStringLiteral("2"), mode.suffix(), {}});
    setCodeTable(QStringLiteral("DT_KODOK"));
    docgen::FieldFormats formats;
    formats.integerFormat = QStringLiteral(",0");
    // Codes and keys print as they are written, without thousands grouping.
    for (const char *code : {"ID", "CSOPORT", "SORSZAM", "FLTIPUS_ID", "FLELEM_ID", "P2_EBEVSZOV_ID", "P2_MEGALLMOD_ID", "P2_PNR_ID",
                             "P2_PRG_ID", "INTEZM_ID", "ALPRG", "P2_SZLAELT", "P2_AVBELTOK_ID", "KTG_ID"})
        formats.displayFormats.insert(QString::fromLatin1(code), QStringLiteral("0"));
    setFieldFormats(formats);
    // The callback receives the name of any condition that is not registered and returns the
    // message reported for it.
    setUnknownConditionMessage([](const QString &name) { return QStringLiteral("Doc parancs nincs meg: ") + name; });
    // Row sources are registered before the tokens and conditions, but none of the three reads
    // figures yet; that happens only in prepare().
    addRowSources();
    addTokens();
    addConditions();
}

// Registers the same 21 sources for both modes. Program #2 (2.3) returns early, so KEPZES, NJ1,
// NJ2, Atcsop and Szamfejt exist only for Program #2.
void P2InspectionReport::addRowSources()
{
    namespace sql = reportsql;
    const P2Mode &m = m_mode;
    // ELVEGZES always yields one row of two counts, typed as integers so that they print without
    // decimals.
    addRowSource(QStringLiteral("ELVEGZES"), sql::elvegzes(m), {}, types({"SZAM", "ELL"}));
    addRowSource(QStringLiteral("EBEV"), sql::ebev(m));
    addRowSource(QStringLiteral("EEB"), sql::eeb(m), {}, types({}, {"HELL"}));
    addRowSource(QStringLiteral("MELL"), sql::mell(m));
    // Each step of MELL starts MR again on the findings of the new line.
    addRowSource(QStringLiteral("MR"), sql::mr(m), {{QStringLiteral("EbevszovID"), QStringLiteral("MELL"), QStringLiteral("ID")}});
    addRowSource(QStringLiteral("EB06"), sql::eb06(m));
    addRowSource(QStringLiteral("AV"), sql::av(m));
    addRowSource(QStringLiteral("B2"), sql::b2(m));
    addRowSource(QStringLiteral("B4"), sql::b4(m));
    addRowSource(QStringLiteral("B6"), sql::b6(m));
    addRowSource(QStringLiteral("KODOK"), sql::kodok());
    addRowSource(QStringLiteral("FELADAT"), sql::feladat());
    addRowSource(QStringLiteral("PNR"), sql::pnr(m), {}, types({"FKDB", "IGDB", "EGYEBDB", "OSSZDB", "JKNDB"}));
    addRowSource(QStringLiteral("TERVK"), sql::tervk(m));
    addRowSource(QStringLiteral("TERVR"), sql::tervr(m));
    addRowSource(QStringLiteral("AfaViigMegall"), sql::afaViigMegall(m), {}, types({"VOLTAFAVIIG", "VOLTARAFAVIIG"}));
    addRowSource(QStringLiteral("ElszHiany"), sql::elszHiany(m));
    addRowSource(QStringLiteral("DokHiany"), sql::dokHiany(m), {}, types({}, {"OSSZEG"}));
    addRowSource(QStringLiteral("TamKiut"), sql::tamKiut(m));
    addRowSource(QStringLiteral("KtgElt"), sql::ktgElt(m), {}, types({}, {"OSSZEG"}));
    addRowSource(QStringLiteral("KtgEltO"), sql::ktgEltO(m), {}, types({}, {"OSSZEG"}));
    // Everything below this point is Program #2 only. The condition list ends at the same point in
    // addConditions.
    if (m.isProgram23())
        return;
    addRowSource(QStringLiteral("KEPZES"), sql::kepzes(), {}, types({"RESZTVDB"}));
    addRowSource(QStringLiteral("NJ1"), sql::nj1());
    addRowSource(QStringLiteral("NJ2"), sql::nj2());
    addRowSource(QStringLiteral("Atcsop"), sql::atcsop(), {}, types({"SOR"}, {"NEVOSSZ", "CSOKKKOSSZ"}));
    addRowSource(QStringLiteral("Szamfejt"), sql::szamfejt(m));
}

// The rules are checked in order. Example 1: code 1501 (ends in 1) with no 105 or 113 findings
// gives the consistent text. Example 2: code 1503 with no 105 findings is also consistent, even
// when 113 findings exist. Example 3: code 1503 with 105 findings gives the plain refund text. Any
// other case gets the last text, which says "arányos" when 113 findings exist and "tételes"
// otherwise.
QString P2InspectionReport::vatText(int entitlement, bool refund, bool proportionalRefund)
{
    const QString consistent = QStringLiteral("Az elszámolás adattartalma összhangban van az ÁFA visszatérítési jogosultsággal");
    if ((entitlement % 10 == 1 || entitlement % 10 == 2) && !refund && !proportionalRefund)
        return consistent;
    if (entitlement == 1503 && !refund)
        return consistent;
    if (entitlement == 1503)
        return QStringLiteral("Az elszámolás adattartalma nincs összhangban az ÁFA visszatérítési jogosultsággal, mert történt ÁFA "
                              "visszaigénylés");
    return QStringLiteral("Az elszámolás vagy adattartalma nincs összhangban az ÁFA visszatérítési jogosultsággal, mert történt ")
        + (proportionalRefund ? QStringLiteral("arányos") : QStringLiteral("tételes")) + QStringLiteral(" ÁFA visszaigénylés");
}

// The full flag wins over the other three. With no area flag set, the negative sentence is
// returned. Otherwise each set area gets its own CRLF-ended line, followed by a blank line and the
// partial-check note.
QString P2InspectionReport::scopeText(bool full, bool invoices, bool handling, bool documents)
{
    if (full)
        return QStringLiteral("A támogatás felhasználásának ellenőrzése teljeskörűen megvalósult.");
    if (!invoices && !handling && !documents)
        return QStringLiteral("A támogatás felhasználásának ellenőrzése NEM megvalósult meg.");
    const QString lineBreak = QStringLiteral("\r\n");
    QString text = QStringLiteral("A támogatás felhasználásának ellenőrzése a következő bizonylatolási területeken valósult meg:") + lineBreak;
    if (invoices)
        text += QStringLiteral(" - az eredeti számlák és az elszámolás során beküldött számlamásolatok egyezősége") + lineBreak;
    if (handling)
        text += QStringLiteral(" - a támogatás és felhasználás kezelésének minősítése") + lineBreak;
    if (documents)
        text += QStringLiteral(" - a támogatás felhasználásának dokumentáltsága") + lineBreak;
    return text + lineBreak + QStringLiteral("A dokumentáltság csak részben volt ellenőrízhető, mert ...");
}

// Example: a difference of 12345 gives "12 345 Ft … nem járt"-style text. A difference of -500
// prints 500 as the amount the inspected party must pay, because the sign is flipped before
// formatting.
QString P2InspectionReport::conclusionText(double difference)
{
    if (difference > 0)
        return whole(difference) + QStringLiteral(" Ft összegű olyan megállapítást tett, amely pénzforgalommal nem járt");
    if (difference == 0)
        return QStringLiteral("pénzforgalommal járó számszerűsített megállapítást nem tett");
    return whole(-difference) + QStringLiteral(" Ft ellenőrzött által befizetendő összegű megállapítást tett");
}

// f refers to m_figures and is captured by reference, so every token reads the figures current at
// document time. The mode is copied into the closures instead.
void P2InspectionReport::addTokens()
{
    const P2ReportFigures &f = m_figures;
    const P2Mode mode = m_mode;
    // A column of the mode ("P2_TAMARANY2" → "P2_TAMARANY31" in mode 2).
    auto col = [mode](const char *schemeTwoColumn) { return mode.column(QString::fromLatin1(schemeTwoColumn)); };
    auto value = [col](ReportProvider &data, const char *schemeTwoColumn) { return data.institutionValue(col(schemeTwoColumn)); };
    auto add = [this](const char *token, docgen::TokenAnswer answer) { addToken(QString::fromLatin1(token), std::move(answer)); };

    // Joins the non-null dates among the two partial check dates and the mode's check date, in
    // that order. Example: only RESZHELLDAT1 and HELLDAT2 set gives "d1, d2". With none set the
    // result is an empty string.
    add("HELLIDOK", [col](ReportProvider &data) {
        QStringList dates;
        for (const QString &column : {QStringLiteral("RESZHELLDAT1"), QStringLiteral("RESZHELLDAT2"), col("HELLDAT2")}) {
            const QVariant v = data.institutionValue(column);
            if (!v.isNull())
                dates << formats::formatDate(v.toDate());
        }
        return dates.join(QStringLiteral(", "));
    });
    // Completion::None breaks out of the switch to the final return, so any value not listed as
    // Full or Partial also prints the "not carried out" text.
    add("ELVEGZES1", [&f](ReportProvider &) {
        switch (f.completion) {
        case Completion::Full: return QStringLiteral("teljeskörűen elvégezte");
        case Completion::Partial: return QStringLiteral("részben tudta elvégezni");
        case Completion::None: break;
        }
        return QStringLiteral("nem tudta elvégezni.");
    });
    add("ELVEGZES2", [&f](ReportProvider &) {
        switch (f.completion) {
        case Completion::Full: return QString();
        case Completion::Partial: return QStringLiteral("Nem kerültek ellenőrzésre a bevallás következőkben felsorolt sorai: ");
        case Completion::None: break;
        }
        return QStringLiteral("A helyszíni ellenőrzés meghiúsulásának okai: ");
    });
    // "BSOR" + line (characters 5-6) + any character + selector (character 8).
    addTokenFamily(QStringLiteral("BSOR"), [&f](ReportProvider &data, const QString &token) {
        bool ok = false;
        const int line = token.mid(4, 2).toInt(&ok);
        const QChar selector = token.size() > 7 ? token.at(7) : QChar();
        // When the two characters are not a number, -1 is passed instead of a line number.
        auto v = f.lineValue(ok ? line : -1, selector);
        if (!v) {
            // The failure message repeats the two raw characters of the token, not the parsed
            // number, and the token prints empty.
            data.fail(QStringLiteral("Nem létező EBEV sor: ") + token.mid(4, 2));
            return QString();
        }
        return whole(*v);
    });
    // Numbers the finding sections from 3. On MELL's first row the token prints 3 (0 + 1 + 2);
    // with no MELL source or no rows it prints 2.
    add("MELLSSZ", [](ReportProvider &data) {
        db::Dataset *lines = data.source(QStringLiteral("MELL"));
        return QString::number((lines && !lines->isEmpty() ? lines->currentRow() + 1 : 0) + 2);
    });
    add("VEGKOV", [&f](ReportProvider &) { return conclusionText(f.repayment.vegkov); });
    // When the register flag is set, the method name comes from DT_KODOK. A null code or a failed
    // lookup leaves the name empty, but the sentence is still printed.
    add("ELKNYILV", [value](ReportProvider &data) {
        if (value(data, "P2_VANELKNYILV2").toBool()) {
            const QVariant code = value(data, "P2_ELKNYILVMOD_ID2");
            QString name;
            if (!code.isNull())
                if (auto n = data.database().scalar(QStringLiteral("select NEV from DT_KODOK where ID=:Id"), {{QStringLiteral("Id"), code.toInt()}}))
                    name = n->toString();
            return QStringLiteral("Az ellenőrzött a támogatás és az önrész felhasználásáról elkülönített nyilvántartást vezet. "
                                  "Az elkülönítés módja: ")
                + name;
        }
        return QStringLiteral("Az ellenőrzött a támogatás és az önrész felhasználásáról elkülönített nyilvántartást nem vezetett.");
    });
    add("AFAVTOSSZHANG", [&f, value](ReportProvider &data) {
        return vatText(value(data, "P2_AFAVT_ID2").toInt(), f.vatRefund, f.proportionalVatRefund);
    });
    add("P2_TAMARANY", [value](ReportProvider &data) {
        const QVariant v = value(data, "P2_TAMARANY2");
        return v.isNull() ? QString() : twoDecimals(v.toDouble());
    });
    add("TAMELLMEGVAL", [value](ReportProvider &data) {
        return scopeText(value(data, "P2_TELJESELL2").toBool(), value(data, "P2_EMSZLAELL2").toBool(), value(data, "P2_FELHELL2").toBool(),
                         value(data, "P2_DOKELL2").toBool());
    });
    // There are three cases. Example 1: BEFIZETENDO of 0 gives "no proposal". Example 2: E =
    // 1,000,000 and BEFIZETENDO = 200,000 proposes repaying 200,000. Example 3: when BEFIZETENDO
    // reaches E, the text proposes repaying the whole support and prints E.
    add("VIFIZJAVASLAT", [&f](ReportProvider &) {
        const QString start = QStringLiteral("A végrehajtott helyszíni ellenőrzés alapján ");
        if (f.repayment.befizetendo <= 0)
            return start + QStringLiteral("visszafizetési javaslatunk nincs.");
        const QString detailed = start + QStringLiteral("a későbbiekben részletezettek szerint ");
        if (f.inputs.acceptedSupport > f.repayment.befizetendo)
            return detailed + whole(f.repayment.befizetendo) + QStringLiteral(" Ft visszafizetési javaslatunk van.");
        return detailed + QStringLiteral("a teljes kiutalt támogatás, a ") + whole(f.inputs.acceptedSupport)
            + QStringLiteral(" Ft visszafizetésére teszünk javaslatot.");
    });
    // The support due after inspection as this report computes it (what recalcDueSupport
    // writes into the scheme's own column): a value stored by an earlier recalculation may be
    // older than the findings the report prints.
    add("ELLSAJATFORRAS", [&f, value](ReportProvider &data) {
        // Own contribution plus the support no longer due. Example: P2_ONRESZOSSZ2 of 300,000, E
        // of 1,000,000 and supportDue of 800,000 print 500,000.
        return whole(value(data, "P2_ONRESZOSSZ2").toDouble() + (f.inputs.acceptedSupport - f.repayment.supportDue));
    });
    add("ELLTAMARANY", [&f, value](ReportProvider &data) {
        const double useValue = value(data, "P2_ELFOGESZKERTEK2").toDouble();
        if (useValue == 0)
            return QStringLiteral("???");
        return twoDecimals(f.repayment.supportDue * 100 / useValue);
    });
    add("ELLELFOGELSZOSSZ", [&f](ReportProvider &) { return whole(f.repayment.ellelfogelszossz); });
    add("BEFIZETENDO", [&f](ReportProvider &) { return whole(f.repayment.befizetendo); });
    add("VIFIZJAV", [&f](ReportProvider &) { return whole(f.repayment.vifizjav); });
    add("JAROTAM", [&f](ReportProvider &) { return whole(f.repayment.jarotam); });
    // Prints a phrase only when the repayment covers the whole support; otherwise it prints
    // nothing.
    add("MINDVIFIZ", [&f](ReportProvider &) {
        return f.repayment.wholeSupportRepayable ? QStringLiteral("a kiutalt teljes támogatási összegre ") : QString();
    });
}

// Like the tokens, the conditions read m_figures by reference at document time. Condition names
// starting with '!' are registered as separate entries, not derived by negation.
void P2InspectionReport::addConditions()
{
    const P2ReportFigures &f = m_figures;
    const P2Mode mode = m_mode;
    auto flag = [mode](ReportProvider &data, const char *schemeTwoColumn) {
        return data.institutionValue(mode.column(QString::fromLatin1(schemeTwoColumn))).toBool();
    };
    auto add = [this](const char *name, docgen::ConditionAnswer answer) { addCondition(QString::fromLatin1(name), std::move(answer)); };
    // A flag of the scheme and its negation.
    auto pair = [&](const char *name, const char *schemeTwoColumn) {
        // Each closure gets its own copy of the column name, so it no longer depends on the
        // pointer passed to pair.
        const QByteArray column(schemeTwoColumn);
        addCondition(QString::fromLatin1(name), [flag, column](ReportProvider &data) { return flag(data, column.constData()); });
        addCondition(QLatin1Char('!') + QString::fromLatin1(name), [flag, column](ReportProvider &data) { return !flag(data, column.constData()); });
    };

    add("NEMVOLTELVEGEZVE", [&f](ReportProvider &) { return f.checkedLines == 0; });
    add("VOLTELTERES", [&f](ReportProvider &) { return f.differences; });
    add("NEMVOLTELTERES", [&f](ReportProvider &) { return !f.differences; });
    add("ADATVALT", [flag](ReportProvider &data) { return flag(data, "P2_VOLTSZERZVALT2"); });
    add("ADATNEMVALT", [flag](ReportProvider &data) { return !flag(data, "P2_VOLTSZERZVALT2"); });
    pair("P2_SZLAEGYEZ", "P2_SZLAEGYEZ2");
    pair("P2_SZLAEGYEZ3", "P2_SZLAEGYEZ32");
    pair("P2_BIZBESMEGF", "P2_BIZBESMEGF2");
    add("!VANKOZREMUK", [&f](ReportProvider &) { return !f.contributors; });
    add("!VANRESZTVEVO", [&f](ReportProvider &) { return !f.participants; });
    pair("P2_ELSZHIANY", "P2_ELSZHIANY2");
    // When the documents were not checked (P2_DOKELL2 false), both P2_DOKHIANY and !P2_DOKHIANY
    // are true, so both branches print. Only after a check does P2_DOKHIANY2 choose between them.
    add("P2_DOKHIANY", [flag](ReportProvider &data) { return !flag(data, "P2_DOKELL2") || flag(data, "P2_DOKHIANY2"); });
    add("!P2_DOKHIANY", [flag](ReportProvider &data) { return !flag(data, "P2_DOKELL2") || !flag(data, "P2_DOKHIANY2"); });
    pair("P2_ELSZKVETES", "P2_ELSZKVETES2");
    pair("P2_KONYVKVETES", "P2_KONYVKVETES2");
    pair("P2_VOLTTAMKIUT", "P2_VOLTTAMKIUT2");
    // Uses the same threshold (BEFIZETENDO > 0) as VIFIZJAVASLAT, so the condition and the
    // proposal text always agree.
    add("VANVIFIZ", [&f](ReportProvider &) { return f.repayment.befizetendo > 0; });
    add("!VANVIFIZ", [&f](ReportProvider &) { return !(f.repayment.befizetendo > 0); });
    if (mode.isProgram23())
        return;

    add("!VANKEPZES", [&f](ReportProvider &) { return !f.training; });
    add("NEVJEGYZEK", [&f](ReportProvider &) { return f.programmeList; });
    add("!NEVJEGYZEK", [&f](ReportProvider &) { return !f.programmeList; });
    // Outside an SZFP2 contract, both this condition and its negation are true. The MOB2 pairs
    // below work the same way for non-MOB contracts.
    add("P2_VOLTATCSOP", [flag](ReportProvider &data) { return !data.context().flags.isSZFP2 || flag(data, "P2_VOLTATCSOP2"); });
    add("!P2_VOLTATCSOP", [flag](ReportProvider &data) { return !data.context().flags.isSZFP2 || !flag(data, "P2_VOLTATCSOP2"); });
    add("P2_VOLTHELYDIJ", [flag](ReportProvider &data) { return !data.context().flags.isMOB2 || flag(data, "P2_VOLTHELYDIJ2"); });
    add("!P2_VOLTHELYDIJ", [flag](ReportProvider &data) { return !data.context().flags.isMOB2 || !flag(data, "P2_VOLTHELYDIJ2"); });
    // False only for a MOB2 contract whose fee flag and justification flag are both set.
    add("P2_VOLTHELYDIJESORA", [flag](ReportProvider &data) {
        return !(data.context().flags.isMOB2 && flag(data, "P2_VOLTHELYDIJ2") && flag(data, "P2_MOBJOGCMEGJ2"));
    });
    // False only for a MOB2 contract with the fee set, no justification and a nonzero
    // P2_MOBHELYORA2, which is read by its literal name.
    add("!P2_VOLTHELYDIJESORA", [flag](ReportProvider &data) {
        return !(data.context().flags.isMOB2 && flag(data, "P2_VOLTHELYDIJ2") && !flag(data, "P2_MOBJOGCMEGJ2")
                 && data.institutionValue(QStringLiteral("P2_MOBHELYORA2")).toDouble() != 0);
    });
}

// Must run before the document is written. A failure in reading the tasks returns before the
// scheme or template changes. A failure in readReportFigures leaves the previous m_figures in
// place.
Status P2InspectionReport::prepare(ReportProvider &data)
{
    db::Database &database = data.database();
    const int institutionId = data.context().institutionId;
    Result<docgen::TaskRows> tasks = docgen::TaskRows::read(database, institutionId);
    if (!tasks)
        return tasks.status();
    // The scheme's own task: Program #2 is a task of type 2 with an element other than 3,
    // Program #2 (2.3) the element 3.
    const bool program23 = m_mode.isProgram23();
    const auto &rows = tasks->rows();
    // Takes the first task of type 2 whose element is 3 exactly when the mode is 2.3. Example: a
    // Program #2 task with element 1 gives the code "21".
    const auto task = std::find_if(rows.cbegin(), rows.cend(), [program23](const docgen::TaskRow &r) {
        return r.type == program2TaskType && (r.element == program23Element) == program23;
    });
    docgen::ReportScheme s{program23 ? QStringLiteral("23") : QStringLiteral("2"), m_mode.suffix(), {}};
    // With no matching task, the code stays "2" or "23" and the task text stays empty.
    if (task != rows.cend()) {
        if (!program23)
            s.code += QString::number(task->element);
        s.taskText = task->elementName;
    }
    setScheme(s);
    if (!program23)
        setTemplateName(data.context().flags.isMOB2 ? QStringLiteral("HelyszEllJk21M") : QStringLiteral("HelyszEllJk21"));

    auto figures = readReportFigures(database, m_mode, institutionId);
    if (!figures)
        return figures.status();
    m_figures = *figures;
    return Status::ok();
}

} // namespace zorvat::p2
