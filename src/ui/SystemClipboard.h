#pragma once

#include <core/Clipboard.h>

namespace zorvat::ui {

/// The desktop's clipboard.
class SystemClipboard : public Clipboard {
public:
    void setText(const QString &text) override;
};

} // namespace zorvat::ui
