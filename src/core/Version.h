#pragma once

#include <QString>

namespace zorvat {

/// The version text of the program: "v" + major.minor.release of the version stamped
/// into the build (the build number is not shown), "Ismeretlen !" when there is none.
QString fileVersionText();

/// The same rule applied to a version text such as "2.1.7.345" (gives "v2.1.7").
QString fileVersionText(const QString &stampedVersion);

} // namespace zorvat
