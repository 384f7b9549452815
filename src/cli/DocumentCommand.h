#pragma once

#include <QStringList>

namespace zorvat {
class ProgramFolder;
}

namespace zorvat::cli {

/// "zorvat-cli [--home DIR] document NAME --institution ID [--tag N] [--user LOGIN]":
/// makes one document of the program (the summary "Osszegzes", ...) for an institution
/// without a window, from the program folder's templates into its document folder, and
/// prints the output path. Without --tag the tag fits the institution's first task of a
/// scheme; --user names the user whose name the document carries. On failure the
/// Hungarian error goes to standard error and the result is 1 (2 for wrong arguments).
/// Messages about unknown template names go to standard error; the document is still made.
/// `arguments` are those after the word "document".
int runDocumentCommand(const QStringList &arguments, const ProgramFolder &folder);

} // namespace zorvat::cli
