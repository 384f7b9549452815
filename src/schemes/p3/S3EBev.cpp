/*
 * Drives the summary settlement window. `declare` builds the grid, editors, enabling rules and
 * buttons over the catalogue left-joined to the institution's FT_EBEV rows, and the S3EBev members
 * handle the window's events. One SettlementMaxima object is handed both to the declaration's
 * calculated fields and to the base window. `readLineValues` fills a compact label-to-HELLELFOG
 * copy, and `computeMaxima` turns it into per-line maxima in that object; `opened` and
 * `recalculate` both run them in that order. The buttons open child windows modally or run the
 * free headcount generator, which needs no window.
 */
#include "S3EBev.h"

#include "P3DatabaseObjects.h"
#include "P3ReferenceData.h"
#include "S3Megall.h"
#include "S3Szla.h"
#include "S3SzlaEll.h"

#include <core/Formats.h>
#include <db/Database.h>
#include <forms/FormRecord.h>
#include <forms/WindowOpener.h>

#include <QSqlQuery>

namespace zorvat::p3 {

using namespace forms;

// Object names of the six buttons. The enabling rules in `declare` refer to `findingsButton` and
// `invoicesButton` by these same names, so a rename must keep both in step.
const QString S3EBev::findingsButton = QStringLiteral("btnReszl");
const QString S3EBev::invoicesButton = QStringLiteral("btnSzla");
const QString S3EBev::allCheckedButton = QStringLiteral("btnMindEll");
const QString S3EBev::noneCheckedButton = QStringLiteral("btnMindNemEll");
const QString S3EBev::generateButton = QStringLiteral("btnFeljGen");
const QString S3EBev::invoiceCheckButton = QStringLiteral("btnSzlaEll");

namespace {

// Field names used by the rules, style and events. `kMarkable` is the row filter both bulk check
// buttons hand to `markAll`, so rows whose NEMLEHETELL is not 0 do not match it.
const QString kLine = QStringLiteral("FT_EBEVSZOV_ID");
const QString kSzamitott = QStringLiteral("SZAMITOTT");
const QString kFelirat = QStringLiteral("FELIRAT");
const QString kNemLehetEll = QStringLiteral("NEMLEHETELL");
const QString kMarkable = QStringLiteral("NEMLEHETELL=0");
// The support per head and half-year of the maxima.
constexpr double supportPerHead = 24000;

// Builds an action whose run downcasts the generic controller to S3EBev. The cast relies on these
// actions being installed only in S3EBev's own declaration.
template <typename F>
Action button(const QString &name, const QString &caption, Condition enabled, F run)
{
    Action a;
    a.name = name;
    a.caption = caption;
    a.enabledWhen = std::move(enabled);
    a.run = [run](DataEntryController &window) { return run(static_cast<S3EBev &>(window)); };
    return a;
}

// Enables the named controls (editor fields or button names) only while the condition holds on the
// current record.
DependentRule enable(const QStringList &controls, Condition when)
{
    DependentRule r;
    r.controls = controls;
    r.enabledWhen = std::move(when);
    return r;
}

// True on the three invoice lines only, because `invoiceGroup` returns 0 for every other line ID.
Condition isInvoiceLine()
{
    return [](const FormRecord &r) { return S3EBev::invoiceGroup(r.value(kLine).toInt()) != 0; };
}

} // namespace

// The coalesce gives a line without a values row its catalogue ID in FT_EBEVSZOV_ID, so the line
// ID and the rules built on it still work. ELLENORZOTT reads as 0 instead of null.
QString S3EBev::sql()
{
    // The institution's condition is part of the join, so that every catalogue line is
    // listed once, also one that only other institutions have values for.
    return QStringLiteral(
        "select EB.ID, EB.INTEZM_ID, coalesce(EB.FT_EBEVSZOV_ID, ESZ.ID) as FT_EBEVSZOV_ID, EB.ELFOG, EB.ONELL, EB.ELLENORZENDO, "
        "EB.HELL, EB.HELLELFOG, coalesce(EB.ELLENORZOTT, 0) as ELLENORZOTT, ESZ.CIMKE, ESZ.SZOVEG, ESZ.SZAMITOTT, ESZ.FELIRAT, "
        "ESZ.DSPFORMAT, ESZ.NEMLEHETELL from FT_EBEVSZOV ESZ left join FT_EBEV EB on EB.FT_EBEVSZOV_ID=ESZ.ID and "
        "EB.INTEZM_ID=:IntID order by ESZ.ID");
}

// Maps the three invoice line IDs to the group number handed to S3Szla. A 0 disables the invoices
// button and makes `openInvoices` return without doing anything.
int S3EBev::invoiceGroup(int line)
{
    switch (line) {
    case line::workshopInvoices: return 1;
    case line::toolInvoices: return 2;
    case line::materialInvoices: return 4;
    default: return 0;
    }
}

// `valued` excludes computed lines. `inspectable` also excludes NEMLEHETELL lines, so such a line
// keeps ELFOG and ONELL enabled but loses the findings button and ELLENORZOTT. Detail buttons act
// while editing; the bulk, generation and check buttons act while browsing.
DataEntryDeclaration S3EBev::declare(const std::shared_ptr<SettlementMaxima> &maxima)
{
    const Condition valued = isFalse(kSzamitott);
    const Condition inspectable = valued && isFalse(kNemLehetEll);
    return DataEntryDeclaration{
        .caption = QStringLiteral("Összesített elszámolás"),
        .sql = sql(),
        .updateTable = QStringLiteral("FT_EBEV"),
        .insertAllowed = false,
        .deleteAllowed = false,
        .columns = lineColumns(),
        .editors = lineEditors(),
        .rules = {enable({QStringLiteral("ELFOG"), QStringLiteral("ONELL")}, valued),
                  enable({findingsButton, QStringLiteral("ELLENORZOTT")}, inspectable),
                  enable({invoicesButton}, valued && isInvoiceLine())},
        .actions = {button(findingsButton, QStringLiteral("Megállapítások részletezése"), editing(),
                           [](S3EBev &w) { return w.openFindings(); }),
                    button(invoicesButton, QStringLiteral("Számlák részletezése"), editing(),
                           [](S3EBev &w) { return w.openInvoices(); }),
                    button(allCheckedButton, QStringLiteral("Mind ellenőrzött"), browsing(),
                           [](S3EBev &w) { return w.markAll(true, kMarkable); }),
                    button(noneCheckedButton, QStringLiteral("Mind NEM ellenőrzött"), browsing(),
                           [](S3EBev &w) { return w.markAll(false, kMarkable); }),
                    button(generateButton, QStringLiteral("Létszám feljegyzések generálása"), browsing(),
                           [](S3EBev &w) { return w.generateHeadcountFindings(); }),
                    button(invoiceCheckButton, QStringLiteral("B15., C21. és D25. ellenőrzés"), browsing(),
                           [](S3EBev &w) { return w.checkInvoiceTotals(); })},
        .calculatedFields = maximumFields(maxima, kLine),
        // Computed and caption lines bold; a line above its maximum red.
        .rowStyle = [](const db::DatasetRow &r) {
            GridRowStyle s;
            s.bold = r.value(kSzamitott).toBool() || r.value(kFelirat).toBool();
            if (r.value(QStringLiteral("MAXTULLEP")).toBool())
                s.background = 0xFF0000;
            return s;
        },
        .fieldTypes = {{kSzamitott, db::FieldType::Bool},
                       {kFelirat, db::FieldType::Bool},
                       {kNemLehetEll, db::FieldType::Bool},
                       {QStringLiteral("ELLENORZOTT"), db::FieldType::Bool}},
    };
}

// Creates the shared maxima object, which the private constructor passes both to `declare` and to
// the base class. That way the calculated fields read what `computeMaxima` later stores through
// `maxima()`.
S3EBev::S3EBev(db::Database &database, const Session &session, UserDialogs &dialogs, forms::WindowOpener &opener, QObject *parent)
    : S3EBev(database, session, dialogs, opener, std::make_shared<SettlementMaxima>(), parent)
{
}

S3EBev::S3EBev(db::Database &database, const Session &session, UserDialogs &dialogs, forms::WindowOpener &opener,
               std::shared_ptr<SettlementMaxima> maxima, QObject *parent)
    : SettlementWindow(declare(maxima), settlementTables(), maxima, opener, database, session, dialogs, parent)
{
}

S3EBev::~S3EBev() = default;

Status S3EBev::readLineValues()
{
    // Unlike `sql`, this is an inner join: a line the institution never saved has no values row
    // and is absent from both compact copies.
    auto q = database().query(QStringLiteral("select EB.FT_EBEVSZOV_ID, EB.ELLENORZENDO, EB.HELLELFOG, ESZ.CIMKE from FT_EBEV EB "
                                             "join FT_EBEVSZOV ESZ on ESZ.ID=EB.FT_EBEVSZOV_ID where INTEZM_ID=:IntID "
                                             "order by FT_EBEVSZOV_ID"),
                              {{QStringLiteral("IntID"), institutionId()}});
    if (!q)
        return q.status();
    // The copies are cleared only after the query succeeded, so a failed query leaves the previous
    // copy in place.
    m_lineValues.clear();
    m_lines.clear();
    QSqlQuery &rows = q.value();
    while (rows.next()) {
        const QString label = rows.value(3).toString();
        m_lines << qMakePair(rows.value(0).toInt(), label);
        // When a label occurs on several lines, the first one by ID supplies its HELLELFOG.
        if (!m_lineValues.contains(label))
            m_lineValues.insert(label, rows.value(2).toDouble());
    }
    return Status::ok();
}

Status S3EBev::computeMaxima()
{
    // "12." and "13.": the support of the entitled headcount of lines "8." and "11.".
    static const QHash<QString, QString> headcountOf{{QStringLiteral("12."), QStringLiteral("8.")},
                                                     {QStringLiteral("13."), QStringLiteral("11.")}};
    // Every listed line gets an entry: nullopt (no maximum) for lines without a rule, a rounded
    // amount for "12." and "13.". The new map replaces the old one whole, so a line no longer
    // listed loses its maximum.
    std::map<int, std::optional<double>> byLine;
    for (const auto &[line, label] : std::as_const(m_lines)) {
        const auto rule = headcountOf.constFind(label);
        if (rule == headcountOf.constEnd()) {
            byLine[line] = std::nullopt;
            continue;
        }
        const auto value = m_lineValues.constFind(*rule);
        // The source line must have a values row. Otherwise the computation fails before
        // assigning, and the previous maxima stay.
        if (value == m_lineValues.constEnd())
            return Error{QStringLiteral("Nem létező EBEV sor: ") + *rule};
        // Example: HELLELFOG 2.5 on "8." gives 2.5 · 24000 = 60000 for "12.". The product is
        // formed in long double before rounding halves to even.
        byLine[line] = formats::roundHalfEven(static_cast<long double>(*value) * supportPerHead);
    }
    maxima().byLine = std::move(byLine);
    return Status::ok();
}

Status S3EBev::recalculate()
{
    // The database recalculation comes first so that the re-read copy and the maxima reflect the
    // saved values. Any failure stops the remaining steps.
    if (Status s = recalcFT_EBEV(database(), institutionId()); !s)
        return s;
    if (Status s = readLineValues(); !s)
        return s;
    return computeMaxima();
}

Status S3EBev::opened()
{
    // The compact copy and the maxima are built before `SettlementWindow::opened` runs. A failure
    // in either step stops the opening.
    if (Status s = readLineValues(); !s)
        return s;
    if (Status s = computeMaxima(); !s)
        return s;
    return SettlementWindow::opened();
}

Status S3EBev::editStarted()
{
    // A computed or caption line refuses the edit outright.
    if (value(kSzamitott).toBool() || value(kFelirat).toBool())
        return Error{QStringLiteral("Számított érték/összegző felirat nem módosítható!")};
    // A NEMLEHETELL line only gets a message and editing goes on; the declaration's rules then
    // disable its inspection controls.
    if (value(kNemLehetEll).toBool())
        dialogs().showError(QStringLiteral("Nem ellenőrízhető, csak az elfogadott és az önellenőrzés oszlop módosítható!"));
    return SettlementWindow::editStarted();
}

Status S3EBev::beforePost(FormRecord &record)
{
    // A line without a values row: its save stores the row for the institution.
    if (record.value(QStringLiteral("ID")).isNull())
        record.setValue(QStringLiteral("INTEZM_ID"), institutionId());
    return SettlementWindow::beforePost(record);
}

Status S3EBev::openFindings()
{
    // Returns without doing anything outside editing or on a computed or uninspectable line, which
    // matches the `inspectable` rule. This check matters because `openInvoices` calls it directly,
    // bypassing the button's enabling.
    if (!isEditing() || value(kSzamitott).toBool() || value(kNemLehetEll).toBool())
        return Status::ok();
    DataEntryController findings(declareS3Megall(currentLine(), findingsCaption(QStringLiteral("Kapcsolódó megállapítás részletezése")),
                                                 displayFormat()),
                                 database(), session(), dialogs());
    return showFindings(findings);
}

Status S3EBev::openInvoices()
{
    const int group = invoiceGroup(currentLine());
    if (!isEditing() || group == 0)
        return Status::ok();
    {
        S3Szla invoices(currentLine(), group, QStringLiteral("Tételes számlaellenőrzés (") + value(QStringLiteral("CIMKE")).toString()
                            + QLatin1Char(')'),
                        database(), session(), dialogs());
        invoices.setWindowOpener(&opener());
        opener().showModal(invoices);
        invoices.close();
    }
    // The line's on-site effect follows the findings the invoices made.
    return openFindings();
}

Status S3EBev::checkInvoiceTotals()
{
    QList<double> expected;
    // For each invoice line, `locate` moves to its row and `value` then reads that row's
    // ELLENORZENDO, rounded halves to even. A missing line fails before any window opens. The
    // totals reach S3SzlaEll in loop order.
    for (int line : {line::workshopInvoices, line::toolInvoices, line::materialInvoices}) {
        if (!dataset().locate(kLine, line))
            return Error{QStringLiteral("Nem létező EBEV sor: %1").arg(line)};
        expected << formats::roundHalfEven(value(QStringLiteral("ELLENORZENDO")).toDouble());
    }
    S3SzlaEll check(expected.at(0), expected.at(1), expected.at(2), database(), session(), dialogs());
    opener().showModal(check);
    check.close();
    return Status::ok();
}

Status S3EBev::generateHeadcountFindings()
{
    // Any answer other than Yes, Cancel included, leaves the findings untouched.
    if (dialogs().ask(QStringLiteral("Létszám eltérés típusú feljegyzések generálása a 7, 10 sorokhoz HA VAN ELTÉRÉS. "
                                     "Biztos, hogy futtatja (meglévők törlődnek)?"),
                      QuestionButtons::YesNoCancel)
        != Answer::Yes)
        return Status::ok();
    auto generated = p3::generateHeadcountFindings(database(), institutionId());
    if (!generated)
        return generated.status();
    // The refresh runs even when nothing was inserted, because the replacement may still have
    // removed earlier generated findings. The count is reported only when above zero.
    if (Status s = refreshAfterGeneration(); !s)
        return s;
    if (generated->inserted > 0)
        dialogs().showInformation(QStringLiteral("Generált feljegyzések száma: %1").arg(generated->inserted));
    return Status::ok();
}

Result<HeadcountGeneration> generateHeadcountFindings(db::Database &database, int institutionId)
{
    auto q = database.query(QStringLiteral("select FT_EBEVSZOV_ID, ELFLETSZ, ELERTEK from V_FT_EBEV_7_10 where INTEZM_ID=:IntID "
                                           "order by FT_EBEVSZOV_ID"),
                            {{QStringLiteral("IntID"), institutionId}});
    if (!q)
        return q.error();
    QList<db::SettlementFinding> findings;
    QSqlQuery &rows = q.value();
    while (rows.next()) {
        const double accepted = rows.value(1).toDouble();
        // ELERTEK is rounded halves to even and compared exactly with ELFLETSZ. Example: ELFLETSZ
        // 10 with ELERTEK 12.5 rounds to 12, giving a finding with objected −2; ELERTEK 10.4
        // rounds to 10 and gives none.
        const double declared = formats::roundHalfEven(rows.value(2).toDouble());
        if (accepted == declared)
            continue;
        findings << db::SettlementFinding{.line = rows.value(0).toInt(),
                                          .reason = code::headcountFinding,
                                          .note = true,
                                          .explanation = db::headcountFindingText(declared, accepted),
                                          .objected = accepted - declared};
    }
    // Releases the result set before `replaceGeneratedFindings` runs its own statements on the
    // same database.
    rows.finish();
    // The two headcount lines are passed both as the lines whose generated findings are replaced
    // and as the lines whose HELL is recomputed. An empty findings list still goes through this
    // call.
    const QList<int> lines{line::firstHeadcount, line::secondHeadcount};
    if (Status s = db::replaceGeneratedFindings(database, settlementTables(), institutionId, lines, findings, lines); !s)
        return s.error();
    // The count is the number of findings handed over, one per differing row.
    return HeadcountGeneration{int(findings.size())};
}

} // namespace zorvat::p3
