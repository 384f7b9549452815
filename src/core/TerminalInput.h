#pragma once

#include <QString>

namespace zorvat {

/// The first line of standard input, read without echo when it is a terminal (a prompt
/// goes to standard error then). The line end, also a Windows one, is not part of it.
/// Empty when the line is empty or the input is closed.
QString readSecretLine(const char *prompt);

} // namespace zorvat
