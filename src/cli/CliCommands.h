#pragma once

#include <core/ProgramFolder.h>

#include <QStringList>

namespace zorvat::cli {

/// The usage text printed by "--help".
QString usageText();

/// Runs one command with its arguments; returns the process exit code. Errors are
/// printed to standard error in the same Hungarian texts the windows show.
int run(const QString &command, const QStringList &arguments, const ProgramFolder &folder);

} // namespace zorvat::cli
