#pragma once

#include <QString>

namespace zorvat::p1 {

/// One row of the code table DT_KODOK.
struct Code {
    int id = 0;
    int group = 0;   ///< CSOPORT
    int ordinal = 0; ///< SORSZAM
    QString name;    ///< NEV

    bool operator==(const Code &) const = default;
};

} // namespace zorvat::p1
