#pragma once

#include <core/ProgramFolder.h>
#include <core/Result.h>
#include <core/Session.h>

#include <QString>

namespace zorvat::db {
class Database;
}

namespace zorvat::session {

/// Whether a scheme menu is offered, and its caption.
struct SchemeMenu {
    bool visible = false;
    bool enabled = false;
    QString caption;
};

/// What the main window shows after an institution was chosen: derived from the
/// institution's tasks (FELADAT) and contract numbers.
struct InstitutionSelection {
    int institutionId = -1;
    QString institutionKey;
    /// name + " - (" + key + ")"
    QString institutionLabel;
    QString taskText;
    QString contractNumber;
    ContractFlags flags;

    SchemeMenu program1{false, false, QStringLiteral("Program #1")};
    SchemeMenu program2{false, false, QStringLiteral("Program #2")};
    SchemeMenu program23{false, false, QStringLiteral("Program #2 (2.3)")};
    SchemeMenu program3{false, false, QStringLiteral("Program #3")};
    SchemeMenu program1Volt{false, false, QStringLiteral("Program #1Volt")};

    /// Which scheme data modules are reopened for the institution.
    bool openProgram1Volt = false;
    bool openProgram2 = false;
    bool openProgram3 = false;
    bool openProgram1 = false;

    QString picturesDir;
    QString documentsDir;
    /// The document folder is created when the institution has a Program #1 task.
    bool createDocumentsDir = false;

    /// "Feljegyzések" of the Program #2 lists.
    bool program2NotesEnabled = true;
    /// "Akkreditált partnerek", "Akkreditált programok", "Képzésben résztvevők",
    /// "Tantárgyak", "Oktatott nyelvek".
    bool program2AccreditedItemsEnabled = true;

    /// The state before any selection, or after the last institution could not be found.
    static InstitutionSelection none();
};

/// The contract type flags of an institution's contract numbers (case-sensitive).
ContractFlags contractFlags(const QString &szerzsz4, const QString &szerzsz2, const QString &szerzsz31);

/// Reads the institution's tasks and contract numbers and derives the menus, the task
/// text, the contract type flags and the institution's folders. With formerSchemes the
/// menus "Program #1Volt" and "Program #3" are offered whatever the tasks, and their data
/// modules opened; without it they never are.
Result<InstitutionSelection> selectInstitution(db::Database &database, const ProgramFolder &folder, int institutionId,
                                               const QString &institutionName, bool formerSchemes = false);

/// The institution of the settings file, chosen again after login: the selection, or
/// none() (ID -1) when it no longer exists or cannot be read. A negative ID is left alone.
Result<InstitutionSelection> reselectInstitution(db::Database &database, const ProgramFolder &folder, int institutionId,
                                                 bool formerSchemes = false);

} // namespace zorvat::session
