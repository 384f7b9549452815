#pragma once

#include <QStringList>

namespace zorvat {
class ProgramFolder;
}

namespace zorvat::cli {

/// "zorvat-cli [--home DIR] backup [--upload]": the database backup of the window
/// "Adatbázis mentés" without a window. Prints the archive's path; with --upload it also
/// sends the archive to the FTP server of the settings and prints the upload message.
/// Errors go to standard error; the result is 1 on failure (the archive stays when only
/// the upload failed), 2 for wrong arguments.
int runBackupCommand(const QStringList &arguments, const ProgramFolder &folder);

/// "zorvat-cli [--home DIR] expert-register [--from N --to M]": reads the expert register
/// (identifiers 50001 to 60000 by default) from the server of the settings into OKOKTSZNJ
/// and prints the summary. The result is 1 when the run stopped or a row failed, 2 for
/// wrong arguments.
int runExpertRegisterCommand(const QStringList &arguments, const ProgramFolder &folder);

} // namespace zorvat::cli
