#pragma once

#include <QString>

namespace zorvat {

/// Where a window puts text for the user to paste elsewhere. The program hands in the
/// system clipboard; tests read what was put there, and headless runs need no display.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void setText(const QString &text) = 0;
};

} // namespace zorvat
