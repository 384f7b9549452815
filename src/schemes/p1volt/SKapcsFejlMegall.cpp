/*
 * Declares and drives the development-agreements data-entry window. declare builds the grid, the
 * editors, the partner lookup, the save check and the partners button, and the controller adds two
 * hooks around them. opened reads the declared support total into m_declared before the base class
 * opens the data, so canClose can later compare the saved supports against it. On each save
 * checkSave clears the dates of empty transfers, then refuses a support that is not positive or
 * transfers that do not add up to it.
 */
#include "SKapcsFejlMegall.h"

#include "MasterLists.h"

#include <core/Formats.h>
#include <db/Database.h>
#include <forms/FormRecord.h>

#include <QSqlQuery>
#include <cmath>

namespace zorvat::p1volt {

using namespace forms;
using formats::DisplayFormat;

const QString SKapcsFejlMegall::partnersButton = QStringLiteral("btnGazdSzerv");

namespace {

// Field names of the four transfer slots: transfer(3) is ATUTOSSZ3 and transferDate(3) is
// ATUTDATUM3. declare and checkSave both build their names here, so the editors and the check stay
// in step.
QString transfer(int n) { return QStringLiteral("ATUTOSSZ%1").arg(n); }
QString transferDate(int n) { return QStringLiteral("ATUTDATUM%1").arg(n); }

// Runs as the record check before a save. It may change the record by clearing dates before it
// decides.
Status checkSave(FormRecord &r)
{
    double transfers = 0;
    // Sums all four transfers and clears the date of any zero transfer, so a date never stays on
    // an empty slot. Example: amounts 500, 0, 300, 0 give a total of 800 and clear dates 2 and 4.
    for (int n = 1; n <= 4; ++n) {
        if (r.number(transfer(n)) == 0)
            r.clear(transferDate(n));
        transfers += r.number(transfer(n));
    }
    // A zero or negative support is refused first and focuses the support editor. The sum
    // comparison below is reached only with a positive support.
    if (r.number(QStringLiteral("TAMOSSZEG")) <= 0)
        return r.refuse(QString::fromUtf8("A támogatás összege hibás!"), QStringLiteral("TAMOSSZEG"));
    // No transfers at all is accepted.
    if (transfers > 0 && transfers != r.number(QStringLiteral("TAMOSSZEG")))
        return r.refuse(QString::fromUtf8("Az átutalások összege nem egyenlő a támogatással!"), transfer(1));
    return Status::ok();
}

} // namespace

DataEntryDeclaration SKapcsFejlMegall::declare()
{
    // The partner name is the computed KAPCSINTNEV column of the query. The loop below appends one
    // amount and one date column per slot after the support.
    QList<GridColumn> columns{{QStringLiteral("KAPCSINTNEV"), QString::fromUtf8("Támogatott neve")},
                              {QStringLiteral("TAMOSSZEG"), QString::fromUtf8("Támogatás"), DisplayFormat::Whole}};
    QList<Editor> editors{lookupEditor(QStringLiteral("KAPCSINTEZM_ID"), QString::fromUtf8("Támogatott:"), QStringLiteral("tblKAPCSINTEZM")),
                          numericEditor(QStringLiteral("TAMOSSZEG"), QString::fromUtf8("Támogatás összege:"), DisplayFormat::ThousandForint,
                                        ranges::amountOrZero)};
    // Slots are added in order, so the grid and the editors read amount 1, date 1, amount 2, date
    // 2, and so on.
    for (int n = 1; n <= 4; ++n) {
        columns << GridColumn{transfer(n), QString::fromUtf8("Átutalt"), DisplayFormat::Whole}
                << GridColumn{transferDate(n), QString::fromUtf8("Átut. dátum")};
        editors << numericEditor(transfer(n), QString::fromUtf8("Átutalt összeg"), DisplayFormat::ThousandForint, ranges::amountOrZero)
                << dateEditor(transferDate(n), QString::fromUtf8("Átutalás dátuma"));
    }
    editors << memoEditor(QStringLiteral("ELTERESOKA"), QString::fromUtf8("Megjegyzés:"));
    // The button is enabled only while a row is edited. Its run casts the controller to this
    // class, which holds because declare is private and used only by this class's constructor.
    Action partners;
    partners.name = SKapcsFejlMegall::partnersButton;
    partners.caption = QString::fromUtf8("Gazd. szervezetek");
    partners.enabledWhen = editing();
    partners.run = [](DataEntryController &w) { return static_cast<SKapcsFejlMegall &>(w).openPartners(); };
    // KAPCSINTNEV comes from a subquery, so fieldTypes gives the framework its type, and only
    // KAPCSFEJLMEGALL is written back. The lookup offers only the institution's own partners,
    // ordered by name and listing name and town.
    return DataEntryDeclaration{
        .caption = QString::fromUtf8("Fejlesztési megállapodások kimutatása"),
        .sql = QStringLiteral("select *, (select NEV from KAPCSINTEZM where ID=KAPCSINTEZM_ID) as KAPCSINTNEV from KAPCSFEJLMEGALL "
                              "where INTEZM_ID=:IntId order by KAPCSINTNEV"),
        .updateTable = QStringLiteral("KAPCSFEJLMEGALL"),
        .columns = columns,
        .editors = editors,
        .lookups = {LookupSource{.name = QStringLiteral("tblKAPCSINTEZM"),
                                 .sql = QStringLiteral("select * from KAPCSINTEZM where INTEZM_ID=:IntId order by NEV"),
                                 .listFields = {QStringLiteral("NEV"), QStringLiteral("VAROS")}}},
        .validations = {checkRecord(checkSave)},
        .actions = {partners},
        .fieldTypes = {{QStringLiteral("KAPCSINTNEV"), db::FieldType::Text}},
    };
}

Result<qint64> declaredSupportTotal(db::Database &database, int institutionId)
{
    auto v = database.scalar(QStringLiteral("select sum(ELLENORZENDO) from EBEV where INTEZM_ID=:IntID and EBEVSZOV_ID in (41, 42)"),
                             {{QStringLiteral("IntID"), institutionId}});
    if (!v)
        return v.error();
    return qint64(std::llround(v->toDouble()));
}

SKapcsFejlMegall::SKapcsFejlMegall(db::Database &database, const Session &session, UserDialogs &dialogs,
                                   forms::WindowOpener &opener, QObject *parent)
    : DataEntryController(declare(), database, session, dialogs, parent), m_opener(opener)
{
}

// The declared total is read before the base class opens the data. A failed read is returned at
// once, and m_declared is set only on success.
Status SKapcsFejlMegall::opened()
{
    auto total = declaredSupportTotal(database(), institutionId());
    if (!total)
        return total.status();
    m_declared = *total;
    return DataEntryController::opened();
}

Status SKapcsFejlMegall::openPartners()
{
    // Shows the partners window through the opener, then reads the lookup again so that partners
    // added there can be picked in the editor.
    showDeclared(m_opener, declareSKapcsIntezm());
    return reopenLookup(QStringLiteral("tblKAPCSINTEZM"));
}

bool SKapcsFejlMegall::canClose()
{
    // Reads the saved supports from the table, not from the grid, and rounds each to a whole
    // number before adding, like the declared total. Example: 1200.4 and 799.6 round to 1200 and
    // 800, which gives 2000.
    auto sum = database().query(QStringLiteral("select TAMOSSZEG from KAPCSFEJLMEGALL where INTEZM_ID=:IntID"),
                                {{QStringLiteral("IntID"), institutionId()}});
    qint64 supports = 0;
    // If the query fails, supports stays 0 and is compared as zero.
    if (sum) {
        QSqlQuery &rows = sum.value();
        while (rows.next())
            supports += std::llround(rows.value(0).toDouble());
    }
    // On a mismatch the user sees the declared total in the ",0" format. Any answer but Yes (No or
    // Cancel) keeps the window open.
    if (supports != m_declared) {
        const QString question = QString::fromUtf8("A támogatás szumma nem azonos a bevallásban közölttel (")
            + formats::formatFloat(double(m_declared), QStringLiteral(",0")) + QStringLiteral("). Biztos benne?");
        if (dialogs().ask(question, QuestionButtons::YesNoCancel) != Answer::Yes)
            return false;
    }
    return DataEntryController::canClose();
}

} // namespace zorvat::p1volt
