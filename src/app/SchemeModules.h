#pragma once

#include <db/SchemeDataModule.h>
#include <schemes/p1/P1DataModule.h>
#include <schemes/p1volt/P1VoltDataModule.h>
#include <schemes/p2/P2DataModule.h>
#include <schemes/p3/P3DataModule.h>

#include <array>
#include <memory>

namespace zorvat::app {

/// The four per-scheme data modules, created after the global data module and destroyed
/// before it: Program #1Volt, Program #2 (both modes), Program #3, Program #1.
struct SchemeModules {
    std::unique_ptr<p1volt::P1VoltDataModule> program1Volt; // TdmMain1S
    std::unique_ptr<p2::P2DataModule> program2;         // TdmMain2S
    std::unique_ptr<p3::P3DataModule> program3;         // TdmMain3S
    std::unique_ptr<p1::P1DataModule> program1;         // TdmMain4S

    /// The modules the program runs with, over one database.
    static SchemeModules create(db::Database &database, UserDialogs &dialogs)
    {
        SchemeModules modules;
        modules.program1Volt = std::make_unique<p1volt::P1VoltDataModule>(database, dialogs);
        modules.program2 = std::make_unique<p2::P2DataModule>(database, dialogs);
        modules.program3 = std::make_unique<p3::P3DataModule>(database, dialogs);
        modules.program1 = std::make_unique<p1::P1DataModule>(database, dialogs);
        return modules;
    }

    /// In their creation order.
    std::array<db::SchemeDataModule *, 4> all() const
    {
        return {program1Volt.get(), program2.get(), program3.get(), program1.get()};
    }
};

} // namespace zorvat::app
