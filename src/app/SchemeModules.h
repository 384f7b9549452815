#pragma once

#include <db/SchemeDataModule.h>

#include <array>
#include <memory>

namespace zorvat::app {

/// The four per-scheme data modules, created after the global data module and destroyed
/// before it: Program #1Volt, Program #2 (both modes), Program #3, Program #1.
struct SchemeModules {
    std::unique_ptr<db::SchemeDataModule> program1Volt; // TdmMain1S
    std::unique_ptr<db::SchemeDataModule> program2;     // TdmMain2S
    std::unique_ptr<db::SchemeDataModule> program3;     // TdmMain3S
    std::unique_ptr<db::SchemeDataModule> program1;     // TdmMain4S

    /// In their creation order.
    std::array<db::SchemeDataModule *, 4> all() const
    {
        return {program1Volt.get(), program2.get(), program3.get(), program1.get()};
    }
};

} // namespace zorvat::app
