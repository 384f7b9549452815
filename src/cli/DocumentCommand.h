#pragma once

#include <QStringList>

namespace zorvat {
class ProgramFolder;
}

namespace zorvat::cli {

/// "zorvat-cli [--home DIR] document NAME [NAME...] [--institution ID] [--tag N] [--user LOGIN]":
/// makes documents of the program (the summary "Osszegzes", ...) without a window, from the
/// program folder's templates into its document folder, over one connection, and prints
/// each output path. A per-institution document needs --institution; a summary over every
/// institution ("OElvegzes4", ...) refuses it. Several names make a batch; the result is
/// that of the first failure. Without --tag the tag fits the institution's first task of a
/// scheme; --user names the user whose name the document carries. On failure the
/// Hungarian error goes to standard error and the result is 1 (2 for wrong arguments).
/// Messages about unknown template names go to standard error; the document is still made.
/// `arguments` are those after the word "document".
int runDocumentCommand(const QStringList &arguments, const ProgramFolder &folder);

} // namespace zorvat::cli
