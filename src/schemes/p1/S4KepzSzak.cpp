/*
 * Declares the data-entry window for the current institution's DT_KEPZSZAK rows. The SQL adds each
 * row's trade-group name, and a calculated OKJ_KOD column stands in the grid for the
 * qualification. Only MEGSZDAT can be edited, since the other three editors are read-only and
 * inserts and deletes are turned off. An opened hook checks the loaded dataset before the user
 * works with it.
 */
#include "S4KepzSzak.h"

#include <forms/DataEntryController.h>

namespace zorvat::p1 {

using namespace forms;

forms::DataEntryDeclaration declareS4KepzSzak()
{
    // A trade without a qualification is shown by its trade group, in parentheses.
    CalculatedField trade{QStringLiteral("OKJ_KOD"), db::FieldType::Text, [](const db::DatasetRow &row) -> QVariant {
                              const QString qualification = row.value(QStringLiteral("OKJ_ID")).toString();
                              // Example: a row with an empty OKJ_ID and SZMCSOP_ID 12 shows
                              // "(12)", while a row with an OKJ_ID shows that value as it is.
                              if (!qualification.isEmpty())
                                  return qualification;
                              return QStringLiteral("(%1)").arg(row.value(QStringLiteral("SZMCSOP_ID")).toString());
                          }};
    return DataEntryDeclaration{
        .caption = QStringLiteral("Támogatási célok részletezése az ellenőrzés időpontjában"),
        // NULLs sort first on every engine, as trades without a group or qualification did.
        .sql = QStringLiteral("select K.*, (select NEV from SZMCSOP where ID=K.SZMCSOP_ID) as SZMCSOPNEV from DT_KEPZSZAK K "
                              "where K.INTEZM_ID=:IntID order by coalesce(K.SZMCSOP_ID, -1), coalesce(K.OKJ_ID, ''), K.ID"),
        .updateTable = QStringLiteral("DT_KEPZSZAK"),
        .insertAllowed = false,
        .deleteAllowed = false,
        .columns = {{QStringLiteral("OKJ_KOD"), QStringLiteral("OKJ")},
                    {QStringLiteral("SZAKMANEV"), QStringLiteral("Megnevezés")},
                    {QStringLiteral("MEGSZDAT"), QStringLiteral("Megsz. dat")}},
        .editors = {textEditor(QStringLiteral("OKJ_ID"), QStringLiteral("OKJ:")).makeReadOnly(),
                    textEditor(QStringLiteral("SZMCSOPNEV"), QStringLiteral("Szakmacsoport:")).makeReadOnly(),
                    textEditor(QStringLiteral("SZAKMANEV"), QStringLiteral("Megnevezés:")).makeReadOnly(),
                    dateEditor(QStringLiteral("MEGSZDAT"), QStringLiteral("Támogatási cél megszűnése:"))},
        .calculatedFields = {trade},
        .hooks = {.opened = [](DataEntryController &window) -> Status {
            // Runs on the loaded rows, so an institution with no DT_KEPZSZAK row gets this Error
            // and its message instead of an ok status.
            if (window.dataset().isEmpty())
                return Error{QStringLiteral("Nincs rögzített képzési szak a létszám alakulási menüpontban!")};
            return Status::ok();
        }},
    };
}

} // namespace zorvat::p1
