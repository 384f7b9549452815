/*
 * Turns a chosen institution into what the main window shows. It reads the institution's contract
 * numbers from INTEZM and its tasks from FELADAT. From these it derives the scheme menus, a task
 * text, the contract number of each task, the contract type flags and the institution's folders.
 * reselectInstitution looks the ID up again and hands over to selectInstitution, or gives none()
 * when the row is gone.
 */
#include "InstitutionSelection.h"

#include <core/TextHelpers.h>
#include <db/Database.h>

#include <QDir>

namespace zorvat::session {

InstitutionSelection InstitutionSelection::none()
{
    return InstitutionSelection{};
}

ContractFlags contractFlags(const QString &szerzsz4, const QString &szerzsz2, const QString &szerzsz31)
{
    ContractFlags f;
    // right(4) and left(n) return the whole string when it is shorter, so a short or empty number
    // matches no flag. Example: "SZFP-2005" sets both is2005 and isSZFP4.
    f.is2005 = szerzsz4.right(4) == QLatin1String("2005");
    f.is2008 = szerzsz4.right(4) == QLatin1String("2008");
    f.isSZFP4 = szerzsz4.left(4) == QLatin1String("SZFP");
    f.isSZFP2 = szerzsz2.left(4) == QLatin1String("SZFP");
    f.isMIN31 = szerzsz31.left(3) == QLatin1String("MIN");
    f.isMOB2 = szerzsz2.left(3) == QLatin1String("MOB");
    f.isOTV2 = szerzsz2.left(3) == QLatin1String("OTV");
    return f;
}

Result<InstitutionSelection> selectInstitution(db::Database &database, const ProgramFolder &folder, int institutionId,
                                               const QString &institutionName, bool formerSchemes)
{
    InstitutionSelection s;
    s.institutionId = institutionId;
    s.institutionKey = institutionKey(institutionId);
    s.institutionLabel = institutionName + QStringLiteral(" - (") + s.institutionKey + QLatin1Char(')');
    // Both folders are named by the institution key, under the program folder's pictures and
    // documents bases.
    s.picturesDir = QDir(folder.picturesBaseDir()).filePath(s.institutionKey);
    s.documentsDir = QDir(folder.documentsBaseDir()).filePath(s.institutionKey);

    auto contracts = database.query(QStringLiteral("select SZERZSZ1, SZERZSZ2, SZERZSZ31, SZERZSZ33, SZERZSZ4 from INTEZM where ID=:IntID"),
                                    {{QStringLiteral("IntID"), institutionId}});
    if (!contracts)
        return contracts.error();
    QString szerzsz1, szerzsz2, szerzsz31, szerzsz33, szerzsz4;
    // An institution without an INTEZM row keeps every contract number empty, and its tasks are
    // still read.
    if (contracts.value().next()) {
        szerzsz1 = contracts.value().value(0).toString();
        szerzsz2 = contracts.value().value(1).toString();
        szerzsz31 = contracts.value().value(2).toString();
        szerzsz33 = contracts.value().value(3).toString();
        szerzsz4 = contracts.value().value(4).toString();
    }

    auto tasks = database.query(QStringLiteral(
        "select F.FLELEM_ID, F.FLTIPUS_ID, (select NEV from FLTIPUS where ID=F.FLTIPUS_ID) as RESZTER, "
        "(select NEV from FLELEM where ID=F.FLELEM_ID and FLTIPUS_ID=F.FLTIPUS_ID) as FELADAT "
        "from FELADAT F where INTEZM_ID=:IntID order by F.FLELEM_ID, F.FLTIPUS_ID"),
        {{QStringLiteral("IntID"), institutionId}});
    if (!tasks)
        return tasks.error();
    QSqlQuery &q = tasks.value();
    while (q.next()) {
        const int element = q.value(0).toInt();
        const int type = q.value(1).toInt();
        const QString area = q.value(2).toString();
        const QString task = q.value(3).toString();
        // Example: a row of type 1, element 2 sets the caption "Program #1 (1.2)" and asks for the
        // document folder.
        if (type == 1) {
            s.program1 = {true, true, QStringLiteral("Program #1 (%1.%2)").arg(type).arg(element)};
            s.createDocumentsDir = true;
        } else if (type == 2 && element < 5) {
            if (element == 3)
                s.program23.visible = s.program23.enabled = true;
            else
                s.program2 = {true, true, QStringLiteral("Program #2 (%1.%2)").arg(type).arg(element)};
        }
        if (!s.taskText.isEmpty())
            s.taskText += QStringLiteral("\n\n");
        // Example of one task: "2. <area>\n - 3. <task>\n\nSzerződésszám: " followed by the
        // contract number below.
        s.taskText += QStringLiteral("%1. %2\n - %3. %4\n\nSzerződésszám: ").arg(type).arg(area).arg(element).arg(task);
        // The number is chosen by task type and element, e.g. type 2 element 5 takes SZERZSZ33.
        // Types other than 1, 2 and 4 keep the previous task's number.
        if (type == 1)
            s.contractNumber = szerzsz4;
        else if (type == 4)
            s.contractNumber = szerzsz1;
        else if (type == 2 && element == 5)
            s.contractNumber = szerzsz33;
        else if (type == 2 && element == 3)
            s.contractNumber = szerzsz31;
        else if (type == 2)
            s.contractNumber = szerzsz2;
        s.taskText += s.contractNumber;
        s.flags = contractFlags(szerzsz4, szerzsz2, szerzsz31);
    }
    // Tasks cut short by a read error would offer the wrong menus.
    if (Status status = db::Database::readEnd(q); !status)
        return status.error();

    // Former schemes are offered regardless of the tasks read above.
    if (formerSchemes) {
        s.program3.visible = s.program3.enabled = true;
        s.program1Volt.visible = s.program1Volt.enabled = true;
    }
    // Each data module is reopened exactly when its menu is enabled; Program #2's module also
    // opens for the "2.3" menu alone.
    s.openProgram1Volt = s.program1Volt.enabled;
    s.openProgram2 = s.program2.enabled || s.program23.enabled;
    s.openProgram3 = s.program3.enabled;
    s.openProgram1 = s.program1.enabled;
    // MIN and MOB contracts lose both groups of Program #2 items; an SZFP Program #2 contract
    // loses only the notes.
    s.program2NotesEnabled = !(s.flags.isMIN31 || s.flags.isMOB2 || s.flags.isSZFP2);
    s.program2AccreditedItemsEnabled = !(s.flags.isMIN31 || s.flags.isMOB2);
    return s;
}

Result<InstitutionSelection> reselectInstitution(db::Database &database, const ProgramFolder &folder, int institutionId,
                                                 bool formerSchemes)
{
    // A negative ID means nothing was chosen, so no query is made.
    if (institutionId < 0)
        return InstitutionSelection::none();
    auto row = database.query(QStringLiteral("select ID, NEV from INTEZM where ID=:ID"), {{QStringLiteral("ID"), institutionId}});
    // A query error and a missing row both give none() rather than an error.
    if (!row || !row.value().next())
        return InstitutionSelection::none(); // silently forgotten
    return selectInstitution(database, folder, row.value().value(0).toInt(), row.value().value(1).toString(), formerSchemes);
}

} // namespace zorvat::session
