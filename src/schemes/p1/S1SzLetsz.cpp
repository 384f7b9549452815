#include "S1SzLetsz.h"

#include "P1Queries.h"

#include "P1Codes.h"

#include <db/Database.h>
#include <forms/DataEntryController.h>
#include <forms/FormRecord.h>

namespace zorvat::p1 {

using namespace forms;
using formats::DisplayFormat;

namespace {

constexpr NumericRange kHeadcount{0, 999999};

Editor headcount(const QString &field, const QString &caption)
{
    return numericEditor(field, caption, DisplayFormat::Persons, kHeadcount);
}

} // namespace

Status seedHeadcountTableTwo(db::Database &database, int institutionId)
{
    // Every kind without a row gets one, so a kind added to the code list later can still
    // be filled in; a key already taken (a kind renumbered) is not written over. Two
    // clients opening the window at once seed one after the other.
    db::TransactionGuard guard(database);
    if (!guard)
        return guard.status();
    if (Status s = lockInstitution(database, institutionId); !s)
        return s;
    if (Status s = database.execute(
        QStringLiteral("insert into DT_SZLETSZ (ID, INTEZM_ID, DT_SZFAJTA_ID, LETSZ1, LETSZ2, LETSZ3) "
                             "select cast(:Base as integer) + K.SORSZAM, :IntId, K.ID, 0, 0, 0 from DT_KODOK K "
                             "where K.CSOPORT=:Csoport "
                             "and not exists (select 1 from DT_SZLETSZ S where S.INTEZM_ID=:IntId and S.DT_SZFAJTA_ID=K.ID) "
                             "and not exists (select 1 from DT_SZLETSZ S where S.ID=cast(:Base as integer) + K.SORSZAM)"),
              {{QStringLiteral("Base"), qint64(institutionId) * 10000},
               {QStringLiteral("IntId"), institutionId},
               {QStringLiteral("Csoport"), int(CodeGroup::TrainingContractKind)}});
        !s)
        return s;
    return guard.commit();
}

DataEntryDeclaration declareS1SzLetsz()
{
    return DataEntryDeclaration{
        .caption = QStringLiteral("Támogatással érintett létszámok alakulása II. (csak gazd. szerv.)"),
        .sql = QStringLiteral("select S.*, (select NEV from DT_KODOK where ID=S.DT_SZFAJTA_ID) as NEV from DT_SZLETSZ S "
                              "where S.INTEZM_ID=:IntID order by S.DT_SZFAJTA_ID"),
        .updateTable = QStringLiteral("DT_SZLETSZ"),
        .insertAllowed = false,
        // A deleted kind would not come back: the rows are one per kind of contract.
        .deleteAllowed = false,
        .columns = {{QStringLiteral("NEV"), QStringLiteral("Szerződés fajtája")},
                    {QStringLiteral("LETSZ1"), QStringLiteral("2008/2009"), DisplayFormat::Persons},
                    {QStringLiteral("LETSZ2"), QStringLiteral("2009/2010"), DisplayFormat::Persons},
                    {QStringLiteral("LETSZ3"), QStringLiteral("2010/2011"), DisplayFormat::Persons}},
        .editors = {textEditor(QStringLiteral("NEV"), QStringLiteral("Szerződés fajtája:")).makeReadOnly(),
                    headcount(QStringLiteral("LETSZ1"), QStringLiteral("2008/2009 (Benyújtás):"))
                        .withHeading(QStringLiteral("Tény adatok:")),
                    headcount(QStringLiteral("LETSZ2"), QStringLiteral("2009/2010 (Utolsó ind.):")),
                    headcount(QStringLiteral("LETSZ3"), QStringLiteral("2010/2011 (Akt. beisk.):"))},
        .validations = {refuseWhen(
            [](const FormRecord &r) {
                return r.integer(QStringLiteral("LETSZ1")) + r.integer(QStringLiteral("LETSZ2"))
                           + r.integer(QStringLiteral("LETSZ3"))
                    == 0;
            },
            QStringLiteral("Létszám kitöltése kötelező!"), QStringLiteral("LETSZ1"))},
        .hooks = {.opened = [](DataEntryController &window) -> Status {
            // The rows of the contract kinds are made when the window opens.
            if (Status s = seedHeadcountTableTwo(window.database(), window.institutionId()); !s)
                return s;
            if (Status s = window.dataset().refresh(); !s)
                return s;
            window.dataset().moveTo(0);
            return Status::ok();
        }},
    };
}

} // namespace zorvat::p1
