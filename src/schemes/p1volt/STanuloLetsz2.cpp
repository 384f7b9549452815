/*
 * Drives the per-group headcount window. The declaration has group, trade and type lookups,
 * category headcounts for three periods, three instructors with their practice days per period,
 * and group-size fields, plus dependent rules that enable editors and recompute values as the
 * record changes. The controller keeps a shared State: opened fills the working-day limits, and
 * the set of shortage trades is filled on the first save that needs it. beforePost runs the
 * numbered save checks in order. canClose compares each instructor's recorded working days with
 * the sum over his groups and offers to keep the window open.
 */
#include "STanuloLetsz2.h"

#include "MasterLists.h"

#include <core/Formats.h>
#include <db/Database.h>
#include <forms/FormRecord.h>

#include <QSet>
#include <QSqlQuery>
#include <optional>

namespace zorvat::p1volt {

using namespace forms;
using formats::DisplayFormat;

const QString STanuloLetsz2::instructorsButton = QStringLiteral("btnOktatok");
const QString STanuloLetsz2::groupsButton = QStringLiteral("btnCsoportok");

// Held through a shared_ptr, so the private constructor can take a State made elsewhere. The
// public constructor passes a fresh one.
struct STanuloLetsz2::State {
    WorkingDayLimits limits;
    /// The trades of the shortage-trade list (any region), read at the first save that needs them.
    std::optional<QSet<QString>> shortageTrades;
};

namespace {

// A save stopped by a question not answered Yes: a refusal without a message, which the
// window does not show.
Status stopQuietly()
{
    return Error{};
}

const QString kType = QStringLiteral("SPECOKTTIP_ID");
const QString kDeviates = QStringLiteral("ALTSZABELTER");
const QString kGroupSize = QStringLiteral("ASZELTERLETSZ");
const QString kTrade = QStringLiteral("OKJ_ID");
const QString kGroup = QStringLiteral("TANCSOP_ID");
// The group lookup name, used by the group editor and by the reread in openGroups.
const QString kGroups = QStringLiteral("tblTANCSOP");

// The categories of the periods (CSAKOSSZEF only in periods 0 and 1), without the special training.
const char *const kCategories[] = {"TANSZERZ", "HIANYSZAK", "SZAKMUNK", "SZAKKOZEP", "EMHALLGATO", "CSAKOSSZEF", "HALLGATO", "KIEGKEPZ"};

// col joins a stem and a period: col("HALLGATO", 2) is HALLGATO2. days(n, p) is instructor n's day
// field for period p, so days(2, 0) is GYAKORASZ20.
QString col(const char *stem, int period) { return QString::fromLatin1(stem) + QString::number(period); }
QString instructor(int n) { return QStringLiteral("DOLGOZO%1_ID").arg(n); }
QString days(int n, int period) { return QStringLiteral("GYAKORASZ%1%2").arg(n).arg(period); }
QString instructorList(int n) { return QStringLiteral("tblDOLGOZO%1").arg(n); }
// Every category exists in all three periods except CSAKOSSZEF, which exists only in periods 0 and
// 1.
bool hasCategory(const char *stem, int period) { return period < 2 || qstrcmp(stem, "CSAKOSSZEF") != 0; }

// The category columns of a period, the shortage-trade one included or not.
QStringList categories(int period, bool withShortage)
{
    // Example: categories(2, false) leaves out CSAKOSSZEF2 and HIANYSZAK2 and gives six fields.
    // categories(0, true) gives all eight.
    QStringList c;
    for (const char *stem : kCategories)
        if (hasCategory(stem, period) && (withShortage || qstrcmp(stem, "HIANYSZAK") != 0))
            c << col(stem, period);
    return c;
}

int sum(const FormRecord &r, const QStringList &fields)
{
    int s = 0;
    for (const QString &f : fields)
        s += r.integer(f);
    return s;
}

// A: periods 0 and 1, every category and both special trainings, without the shortage trade.
QStringList sideA()
{
    // Side A has seven categories in each of periods 0 and 1, plus the four special-training
    // fields: 18 fields in all.
    QStringList f = categories(0, false) + categories(1, false);
    for (int p : {0, 1})
        f << col("SPECOKT2X", p) << col("SPECOKT3X", p);
    return f;
}

// B: period 2 likewise.
QStringList sideB()
{
    // Side B has the six period-2 categories plus its two special fields: eight fields in all.
    return categories(2, false) << col("SPECOKT2X", 2) << col("SPECOKT3X", 2);
}

// The editors a side locks out: its categories with the shortage trade, and its day editors.
QStringList plainEditors(std::initializer_list<int> periods)
{
    // Unlike the side sums, these lists hold the shortage field and the three instructors' day
    // fields of each period. Locking a side out therefore also locks its days.
    QStringList f;
    for (int p : periods) {
        f << categories(p, true);
        for (int n = 1; n <= 3; ++n)
            f << days(n, p);
    }
    return f;
}

// Both special fields per period. specialEditors({0, 1, 2}) gives six, and filtering by "2X" or
// "3X" leaves three of each.
QStringList specialEditors(std::initializer_list<int> periods)
{
    QStringList f;
    for (int p : periods)
        f << col("SPECOKT2X", p) << col("SPECOKT3X", p);
    return f;
}

int sideASum(const FormRecord &r) { return sum(r, sideA()); }
int sideBSum(const FormRecord &r) { return sum(r, sideB()); }

// A rule that enables the listed controls only while the condition holds for the current record.
DependentRule enable(const QStringList &controls, Condition when)
{
    DependentRule r;
    r.controls = controls;
    r.enabledWhen = std::move(when);
    return r;
}

// Writes 0 only to fields that are null or non-zero, so fields already at 0 are not written again.
void zero(FormRecord &r, const QStringList &fields)
{
    for (const QString &f : fields)
        if (r.isNull(f) || r.integer(f) != 0)
            r.setValue(f, 0);
}

QList<DependentRule> rules()
{
    // A special-training editor of periods 0 and 1: while side A has figures the type
    // decides; otherwise it is open unless side B has figures.
    auto specialOpen = [](int type) {
        // If side A has any figure, the field is open only when the type equals the given one. If
        // side A is empty, it is open only while side B is empty too. Example: type 3, side A 0
        // and side B 5 closes the "3x" fields of periods 0 and 1.
        return Condition([type](const FormRecord &r) { return sideASum(r) > 0 ? r.integer(kType) == type : sideBSum(r) <= 0; });
    };
    return {
        // 1. The deviation's explanation and group size.
        enable({QStringLiteral("ASZELTEROK"), kGroupSize}, isTrue(kDeviates)),
        // 2. Without a deviation, students make a group of 15, none a group of 8.
        calculationStep([](FormRecord &r) {
            // With a deviation the user gives the group size, so the step changes nothing.
            if (r.isTrue(kDeviates))
                return;
            const int students = sum(r, {col("HALLGATO", 0), col("HALLGATO", 1), col("HALLGATO", 2)});
            // Only the sizes 8 and 15 are switched; a typed size such as 12 stays. Example: 4
            // students with size 8 becomes 15, and 0 students with size 15 becomes 8.
            if (students > 0 && r.integer(kGroupSize) == 8)
                r.setValue(kGroupSize, 15);
            else if (students == 0 && r.integer(kGroupSize) == 15)
                r.setValue(kGroupSize, 8);
        }),
        // 3. The special-training editors of the type.
        enable(specialEditors({0, 1, 2}).filter(QStringLiteral("2X")), equals(kType, 2)),
        enable(specialEditors({0, 1, 2}).filter(QStringLiteral("3X")), equals(kType, 3)),
        // 4. A "3x" group counts its whole headcount three times.
        calculationStep([](FormRecord &r) {
            // For type 3, each period's "3x" field is overwritten with the sum of that period's
            // categories without the shortage field. Example: TANSZERZ1 5 and SZAKMUNK1 3 give
            // SPECOKT3X1 8, replacing what was typed.
            if (r.integer(kType) != 3)
                return;
            for (int p = 0; p <= 2; ++p)
                r.setValue(col("SPECOKT3X", p), sum(r, categories(p, false)));
        }),
        // 5. A row holds either periods 0 and 1 or period 2: the first figure locks the other side out.
        enable(plainEditors({2}) + specialEditors({2}), [](const FormRecord &r) { return sideASum(r) <= 0; }),
        enable(plainEditors({0, 1}), [](const FormRecord &r) { return sideASum(r) > 0 || sideBSum(r) <= 0; }),
        enable(specialEditors({0, 1}).filter(QStringLiteral("2X")), specialOpen(2)),
        enable(specialEditors({0, 1}).filter(QStringLiteral("3X")), specialOpen(3)),
        calculationStep([](FormRecord &r) {
            // Once one side has figures, the other side's categories, shortage, day and special
            // fields are set to 0. When both sides have figures, side A is tested first and is
            // kept.
            if (sideASum(r) > 0)
                zero(r, plainEditors({2}) + specialEditors({2}));
            else if (sideBSum(r) > 0)
                zero(r, plainEditors({0, 1}) + specialEditors({0, 1}));
        }),
    };
}

// One page name and one column suffix per period, indexed by period 0 to 2.
const char *const kPeriodPages[] = {"2006/2007 II. félév 04.30-ig", "2006/2007 II. félév 05.01-től", "2007/2008 I. félév"};
const char *const kPeriodColumns[] = {"0430", "0501", "I. f."};

struct CategoryText {
    const char *stem;
    const char *label;
    const char *column;
};
// Editor label and column prefix per stem. The grid heading is the prefix, a space and the period
// suffix. The special stems are listed here, unlike in kCategories, so each period also gets its
// two special columns and editors.
const CategoryText kCategoryTexts[] = {
    {"TANSZERZ", "Tanulószerződés alapján", "Tansz."},
    {"HIANYSZAK", "- ebből hiányszakma", "Hiány."},
    {"SZAKMUNK", "Együttműk. szakiskola", "Szm."},
    {"SZAKKOZEP", "Együttműk. szakközép.", "Szk."},
    {"EMHALLGATO", "Együttműk. hallgató", "Emh."},
    {"CSAKOSSZEF", "Csak összefüggő", "Összef."},
    {"HALLGATO", "Hallgatói szerződés", "Hallg."},
    {"KIEGKEPZ", "Kieg. képzésre átirányított", "Kieg."},
    {"SPECOKT2X", "2x", "2x"},
    {"SPECOKT3X", "3x", "3x"},
};

DataEntryDeclaration declare()
{
    const QString instructorsPage = QString::fromUtf8("Oktatók");
    QList<GridColumn> columns{{QStringLiteral("CSOPORTNEV"), QString::fromUtf8("Csoport megnevezése")}};
    QList<Editor> editors{
        lookupEditor(kGroup, QString::fromUtf8("Csoport:"), kGroups),
        lookupEditor(kTrade, QString::fromUtf8("Szakma:"), QStringLiteral("tblOKJ")),
        lookupEditor(kType, QString::fromUtf8("Speciális szakiskolai oktatás:"), QStringLiteral("tblSPECOKTTIP")),
    };
    // Goes period by period, then stem by stem, skipping CSAKOSSZEF in period 2. Periods 0 and 1
    // get ten columns and editors each, and period 2 gets nine.
    for (int p = 0; p <= 2; ++p) {
        const QString page = QString::fromUtf8(kPeriodPages[p]);
        for (const CategoryText &c : kCategoryTexts) {
            if (!hasCategory(c.stem, p))
                continue;
            columns << GridColumn{col(c.stem, p), QString::fromUtf8(c.column) + QLatin1Char(' ') + QString::fromUtf8(kPeriodColumns[p]),
                                  DisplayFormat::Whole};
            editors << numericEditor(col(c.stem, p), QString::fromUtf8(c.label), DisplayFormat::Persons, ranges::amountOrZero)
                           .onPage(page);
        }
    }
    // Each instructor gets a lookup and one day editor per period, limited to the range 0 to 366,
    // all on the instructors page.
    for (int n = 1; n <= 3; ++n) {
        editors << lookupEditor(instructor(n), QString::fromUtf8("Csoportot oktatók (%1):").arg(n), instructorList(n)).onPage(instructorsPage);
        for (int p = 0; p <= 2; ++p)
            editors << numericEditor(days(n, p), QString::fromUtf8("Gyakorlati napok (%1):").arg(QString::fromUtf8(kPeriodColumns[p])),
                                     DisplayFormat::Days, NumericRange{0, 366})
                           .onPage(instructorsPage);
    }
    const QString otherPage = QString::fromUtf8("Csoportlétszám");
    editors << checkEditor(kDeviates, QString::fromUtf8("Eltér-e a középfokú szakképzés esetén a jogszabályokban a gyakorlati "
                                                       "képzés csoportlétszám meghatározására előírt általános szabálytól (pl. "
                                                       "munkavédelmi szabályok)?:"))
                   .onPage(otherPage)
            << memoEditor(QStringLiteral("ASZELTEROK"), QString::fromUtf8("Ha igen, akkor milyen jogszabály alapján és milyen módon:"))
                   .onPage(otherPage)
            << numericEditor(kGroupSize, QString::fromUtf8("Mennyi a csoportlétszám:"), DisplayFormat::Persons, ranges::amountOrZero)
                   .onPage(otherPage)
            << memoEditor(QStringLiteral("ELTERESOKA"), QString::fromUtf8("Ellenőrzéskori eltérések (javítások) magyarázata:"));

    QList<LookupSource> lookups{
        LookupSource{.name = QStringLiteral("tblOKJ"),
                     .sql = QStringLiteral("select * from OKJ order by ID"),
                     .displayField = QStringLiteral("MEGNEVEZES"),
                     .listFields = {QStringLiteral("ID"), QStringLiteral("MEGNEVEZES")}},
        LookupSource{.name = kGroups, .sql = QStringLiteral("select * from TANCSOP where INTEZM_ID=:IntId order by NEV")},
        LookupSource{.name = QStringLiteral("tblSPECOKTTIP"), .sql = QStringLiteral("select * from SPECOKTTIP order by ID")},
    };
    // Every employee is offered, whatever his capacity.
    for (int n = 1; n <= 3; ++n)
        lookups << LookupSource{.name = instructorList(n), .sql = QStringLiteral("select * from DOLGOZO where INTEZM_ID=:IntId order by NEV")};

    // Builds an action enabled while a row is edited. Its run casts the controller to this class
    // and calls the given member; the cast holds because declare is used only by this class's
    // constructor.
    auto button = [](const QString &name, const QString &caption, Status (STanuloLetsz2::*run)()) {
        Action a;
        a.name = name;
        a.caption = caption;
        a.enabledWhen = editing();
        a.run = [run](DataEntryController &w) { return (static_cast<STanuloLetsz2 &>(w).*run)(); };
        return a;
    };
    // defaults start a new row with no deviation and a group size of 8. Rule 2 switches the size
    // to 15 once students are entered.
    return DataEntryDeclaration{
        .caption = QString::fromUtf8("Tanulói, hallgatói létszám csoportonként"),
        .sql = QStringLiteral("select *, (select NEV from TANCSOP where ID=T.TANCSOP_ID) as CSOPORTNEV from EBTANULOLETSZ2 T "
                              "where INTEZM_ID=:IntId order by CSOPORTNEV"),
        .updateTable = QStringLiteral("EBTANULOLETSZ2"),
        .columns = columns,
        .editors = editors,
        .lookups = lookups,
        .defaults = {{kDeviates, false}, {kGroupSize, 8}},
        .rules = rules(),
        .actions = {button(STanuloLetsz2::instructorsButton, QString::fromUtf8("Oktatók"), &STanuloLetsz2::openInstructors),
                    button(STanuloLetsz2::groupsButton, QString::fromUtf8("Csoportok"), &STanuloLetsz2::openGroups)},
        .fieldTypes = {{QStringLiteral("CSOPORTNEV"), db::FieldType::Text}},
    };
}

} // namespace

// Lists each instructor whose days, summed over all group rows, differ from any of his three
// recorded MUNKANAPSZ values, or whose group days exceed 251 in total. Example: an instructor in
// two groups with 100 and 60 days in period 0 has MNAP0 160, so a recorded 150 is a mismatch.
Result<QList<DayMismatch>> dayMismatches(db::Database &database, int institutionId)
{
    // Each group row counts (union all): two groups with the same days are two groups.
    QStringList parts;
    // One select per instructor slot. It takes the slot's instructor and days only where an
    // instructor is set, and null days count as 0.
    for (int n = 1; n <= 3; ++n)
        parts << QStringLiteral("select %1 as DOLGOZO_ID, coalesce(%2, 0) as MNAP0, coalesce(%3, 0) as MNAP1, coalesce(%4, 0) as MNAP2 "
                                "from EBTANULOLETSZ2 where INTEZM_ID=:IntId and %1>0")
                     .arg(instructor(n), days(n, 0), days(n, 1), days(n, 2));
    // Groups the union by instructor and joins the employee, with null recorded days compared as
    // 0. Rows are ordered by name, then by ID, so namesakes stay apart.
    const QString sql =
        QStringLiteral("select D.NEV, coalesce(D.MUNKANAPSZ0, 0), coalesce(D.MUNKANAPSZ1, 0), coalesce(D.MUNKANAPSZ2, 0), "
                       "M.MNAP0, M.MNAP1, M.MNAP2 from (select DOLGOZO_ID, sum(MNAP0) as MNAP0, sum(MNAP1) as MNAP1, "
                       "sum(MNAP2) as MNAP2 from (%1) U group by DOLGOZO_ID) M join DOLGOZO D on D.ID=M.DOLGOZO_ID "
                       "where coalesce(D.MUNKANAPSZ0, 0)<>M.MNAP0 or coalesce(D.MUNKANAPSZ1, 0)<>M.MNAP1 "
                       "or coalesce(D.MUNKANAPSZ2, 0)<>M.MNAP2 or M.MNAP0+M.MNAP1+M.MNAP2>251 order by D.NEV, D.ID")
            .arg(parts.join(QStringLiteral(" union all ")));
    auto q = database.query(sql, {{QStringLiteral("IntId"), institutionId}});
    if (!q)
        return q.error();
    QList<DayMismatch> list;
    QSqlQuery &rows = q.value();
    while (rows.next())
        list << DayMismatch{rows.value(0).toString(), rows.value(1).toInt(), rows.value(2).toInt(), rows.value(3).toInt(),
                            rows.value(4).toInt(),    rows.value(5).toInt(), rows.value(6).toInt()};
    return list;
}

// Writes one line per instructor, each ending in a carriage return. A line has the name, then for
// each period the two day figures joined by a hyphen, with semicolons between periods. An empty
// list gives an empty text.
QString dayMismatchText(const QList<DayMismatch> &mismatches)
{
    QString text;
    for (const DayMismatch &m : mismatches)
        text += QStringLiteral("%1: %2-%3; %4-%5; %6-%7\r")
                    .arg(m.name)
                    .arg(m.recorded0)
                    .arg(m.groups0)
                    .arg(m.recorded1)
                    .arg(m.groups1)
                    .arg(m.recorded2)
                    .arg(m.groups2);
    return text;
}

// Delegates with a new State. Only the private constructor accepts one made elsewhere.
STanuloLetsz2::STanuloLetsz2(db::Database &database, const Session &session, UserDialogs &dialogs, forms::WindowOpener &opener,
                             Clipboard &clipboard, QObject *parent)
    : STanuloLetsz2(database, session, dialogs, opener, clipboard, std::make_shared<State>(), parent)
{
}

STanuloLetsz2::STanuloLetsz2(db::Database &database, const Session &session, UserDialogs &dialogs, forms::WindowOpener &opener,
                             Clipboard &clipboard, std::shared_ptr<State> state, QObject *parent)
    : DataEntryController(declare(), database, session, dialogs, parent),
      m_opener(opener),
      m_clipboard(clipboard),
      m_state(std::move(state))
{
}

STanuloLetsz2::~STanuloLetsz2() = default;

const WorkingDayLimits &STanuloLetsz2::limits() const
{
    return m_state->limits;
}

// The limits are read before the base class opens the data. A read error is returned and the
// limits are left unchanged.
Status STanuloLetsz2::opened()
{
    auto limits = readWorkingDayLimits(database(), institutionId());
    if (!limits)
        return limits.status();
    m_state->limits = *limits;
    return DataEntryController::opened();
}

// A slot without an instructor has its days set to 0. For a set slot, each period's days must fit
// the institution's limit for that period, the limits' total, and the instructor's own recorded
// days per period and in sum. The first slot that fails refuses the save and names the instructor.
Status STanuloLetsz2::checkInstructorDays(FormRecord &r)
{
    const WorkingDayLimits &l = m_state->limits;
    for (int n = 1; n <= 3; ++n) {
        if (r.integer(instructor(n)) <= 0) {
            for (int p = 0; p <= 2; ++p)
                r.setValue(days(n, p), 0);
            continue;
        }
        const int a = r.integer(days(n, 0)), b = r.integer(days(n, 1)), c = r.integer(days(n, 2));
        bool consistent = a <= l.days0 && b <= l.days1 && c <= l.days2 && a + b + c <= l.total();
        QString name;
        int own0 = 0, own1 = 0, own2 = 0;
        // The instructor's own figures come from the lookup's loaded rows. If he is not found
        // there, they stay 0 and any positive day count fails. Example: own0 100 and a of 110 is
        // refused.
        if (const db::Dataset *list = lookupDataset(instructorList(n))) {
            for (int row = 0; row < list->rowCount(); ++row) {
                const db::DatasetRow d = list->row(row);
                if (d.value(QStringLiteral("ID")).toInt() != r.integer(instructor(n)))
                    continue;
                name = d.value(QStringLiteral("NEV")).toString();
                own0 = d.value(QStringLiteral("MUNKANAPSZ0")).toInt();
                own1 = d.value(QStringLiteral("MUNKANAPSZ1")).toInt();
                own2 = d.value(QStringLiteral("MUNKANAPSZ2")).toInt();
                break;
            }
        }
        consistent = consistent && a <= own0 && b <= own1 && c <= own2 && a + b + c <= own0 + own1 + own2;
        if (!consistent)
            return r.refuse(name + QStringLiteral(": ") + QString::fromUtf8("Inkonzisztens munkanap adatok!"), instructor(n));
    }
    return Status::ok();
}

// Loads every OKJ_ID of HIANYOKJ, for every region, once per State, then answers from the set. A
// failed load leaves the cache empty, so the next call tries again. Trades are compared as text.
Result<bool> STanuloLetsz2::isShortageTrade(const QString &trade)
{
    if (!m_state->shortageTrades) {
        auto q = database().query(QStringLiteral("select R.NEV, O.MEGNEVEZES, H.* from HIANYOKJ H join OKJ O on O.ID=H.OKJ_ID "
                                                 "join REGIO R on R.ID=H.REGIO_ID order by R.NEV, O.MEGNEVEZES"));
        if (!q)
            return q.error();
        QSet<QString> trades;
        QSqlQuery &rows = q.value();
        // The column is found by name because the position of H.* depends on the table.
        const int field = rows.record().indexOf(QStringLiteral("OKJ_ID"));
        while (rows.next())
            trades.insert(rows.value(field).toString());
        m_state->shortageTrades = trades;
    }
    return m_state->shortageTrades->contains(trade);
}

// The numbered checks run in order and the first failure ends the save. A question answered with
// anything but Yes stops the save without a message.
Status STanuloLetsz2::beforePost(FormRecord &r)
{
    const int type = r.integer(kType);
    // 1., 2.
    if (type == 0)
        return r.refuse(QString::fromUtf8("Hibás kitöltés!"), kType);
    // A type of 0 and a missing first instructor are refused before the day checks, which may zero
    // unused day fields.
    if (r.integer(instructor(1)) == 0)
        return r.refuse(QString::fromUtf8("Legalább az első oktató kitöltése kötelező!"), instructor(1));
    // 3. Each instructor's days against the institution's working days and his own.
    if (Status s = checkInstructorDays(r); !s)
        return s;
    // 4.
    bool missingDays = false;
    // A null day field of any set instructor in any period raises a single question, not one per
    // field.
    for (int n = 1; n <= 3; ++n)
        for (int p = 0; p <= 2; ++p)
            missingDays = missingDays || (r.integer(instructor(n)) > 0 && r.isNull(days(n, p)));
    if (missingDays
        && dialogs().ask(QString::fromUtf8("Biztos, hogy nincs minden időszakban teljesített gyakorlati nap?"), QuestionButtons::YesNoCancel)
            != Answer::Yes)
        return stopQuietly();
    // 5., 6.
    const int special = sum(r, specialEditors({0, 1, 2}));
    // Types above 1 need some special figure, and type 2 may not have any "3x" figure. Example:
    // type 2 with SPECOKT2X0 4 and SPECOKT3X1 2 is refused by the second check.
    if (type > 1 && special == 0)
        return r.refuse(QString::fromUtf8("A spec. szakm. okt. létszámot kötelező kitölteni!"));
    if (type == 2 && sum(r, specialEditors({0, 1, 2}).filter(QStringLiteral("3X"))) > 0)
        return r.refuse(QString::fromUtf8("A 3x spec. szakm. okt. létszámban nem lehet adat!"));
    // 7. The total counts the shortage-trade figures too.
    const int total = sum(r, categories(0, true) + categories(1, true) + categories(2, true));
    // The total counts the shortage fields and CSAKOSSZEF of periods 0 and 1, but not the special
    // fields.
    if (total == 0)
        return r.refuse(QString::fromUtf8("Az összlétszám nem lehet 0!"));
    // 8., 9.
    if (type > 1 && total < special)
        return r.refuse(QString::fromUtf8("A spec. szakm. okt. létszám nagyobb mint az összlétszám!"));
    // Example: type 3 with a total of 10 and special 12 is refused above, and type 1 with any
    // special figure is refused here.
    if (type <= 1 && special > 0)
        return r.refuse(QString::fromUtf8("Csak spec. okt. csoportnál lehet spec. szakm. okt. létszám!"));
    // 10. A shortage-trade figure needs a shortage trade.
    const int shortage = sum(r, {col("HIANYSZAK", 0), col("HIANYSZAK", 1), col("HIANYSZAK", 2)});
    // A query error is returned as the status. A listed trade only brings a reminder about the
    // region, which does not stop the save.
    if (shortage > 0) {
        auto listed = isShortageTrade(r.text(kTrade));
        if (!listed)
            return listed.status();
        if (!*listed)
            return r.refuse(QString::fromUtf8("Hiányszakmai létszámot csak hiányszakmánál adhat meg!"), kTrade);
        dialogs().showInformation(QString::fromUtf8("Ellenőrízze, hogy a rögzített hiányszakma az adott régióban is hiányszakma-e!"));
    }
    // 11. A group chosen again.
    if (r.state() == db::DatasetState::Insert) {
        auto existing = database().scalar(
            QStringLiteral("select count(*) from EBTANULOLETSZ2 where INTEZM_ID=:IntId and TANCSOP_ID=:TancsopID"),
            {{QStringLiteral("IntId"), institutionId()}, {QStringLiteral("TancsopID"), r.value(kGroup)}});
        if (!existing)
            return existing.status();
        if (existing->toInt() > 0
            && dialogs().ask(QString::fromUtf8("Ezt a csoportot már válaszotta. Biztos, hogy újból kiválasztja?"),
                             QuestionButtons::YesNoCancel)
                != Answer::Yes)
            return stopQuietly();
    }
    // 12. The shortage-trade figure is the student-contract figure.
    if (shortage > 0 && shortage != sum(r, {col("TANSZERZ", 0), col("TANSZERZ", 1), col("TANSZERZ", 2)}))
        return r.refuse(QString::fromUtf8("A hiányszakmánál megadott létszám hibás!"));
    // Reached only when every check passes. Under check 12, for example, HIANYSZAK figures
    // totalling 3 need TANSZERZ figures totalling 3.
    return DataEntryController::beforePost(r);
}

// Shows the employee window modally, closes it, then reads all three instructor lookups again,
// stopping at the first failed read. checkInstructorDays then reads the employees' current working
// days.
Status STanuloLetsz2::openInstructors()
{
    S1Dolgozo window(database(), session(), dialogs());
    m_opener.showModal(window);
    window.close();
    for (int n = 1; n <= 3; ++n)
        if (Status s = reopenLookup(instructorList(n)); !s)
            return s;
    return Status::ok();
}

// Shows the groups list, then returns the status of reading the group lookup again.
Status STanuloLetsz2::openGroups()
{
    showDeclared(m_opener, declareS4TanCsop());
    return reopenLookup(kGroups);
}

// If the check fails, the error is shown and the base class decides. Otherwise the mismatch text
// goes to the clipboard, and a Yes to fixing the mismatches keeps the window open.
bool STanuloLetsz2::canClose()
{
    auto mismatches = dayMismatches(database(), institutionId());
    if (!mismatches) {
        dialogs().showError(mismatches.message());
        return DataEntryController::canClose();
    }
    const QString lines = dayMismatchText(*mismatches);
    // Empty or not, the text goes to the clipboard.
    m_clipboard.setText(lines);
    if (!lines.isEmpty()
        && dialogs().ask(QString::fromUtf8("A csoportok alapján számolt és az oktatói rögzített munkanap eltér:") + QStringLiteral("\r\r")
                             + lines + QStringLiteral("\r") + QString::fromUtf8("Javítja most?"),
                         QuestionButtons::YesNo)
            == Answer::Yes)
        return false;
    return DataEntryController::canClose();
}

} // namespace zorvat::p1volt
