#pragma once

// What the window benchmarks share: a program database of their own, failures that end the
// run, and the first screen of a list read as the grid would read it.

#include <core/Result.h>
#include <db/Database.h>
#include <db/DatasetModel.h>
#include <db/SchemaManager.h>
#include <forms/DataEntryController.h>
#include <forms/WindowOpener.h>
#include <program/ProgramCatalog.h>

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace zorvat::bench {

/// The set-up of a benchmark cannot go on after a failure: it is printed and the run ends.
inline void check(const Status &s)
{
    if (!s) {
        std::fprintf(stderr, "benchmark database: %s\n", qPrintable(s.message()));
        std::exit(1);
    }
}

/// An empty SQLite database of the whole program (every scheme's tables) in the folder.
inline std::unique_ptr<db::Database> openProgramDatabase(const QTemporaryDir &dir)
{
    db::ConnectionConfig config;
    config.driver = DatabaseDriver::Sqlite;
    config.sqliteFile = dir.filePath(QStringLiteral("bench.sqlite"));
    auto database = std::make_unique<db::Database>(config);
    database->setCatalog(&program::programCatalog());
    check(database->open());
    check(db::SchemaManager(*database, program::programCatalog()).upgrade());
    return database;
}

/// Windows asked for by the window measured are not shown.
class NoWindows : public forms::WindowOpener {
public:
    bool showModal(forms::DataEntryController &) override { return false; }
};

/// The rows a list shows first.
constexpr int kScreenRows = 30;

/// Reads the first screen of a window's list through the grid's model.
inline void showFirstScreen(forms::DataEntryController &window)
{
    db::DatasetModel model(window.dataset());
    model.setColumns(window.gridColumns());
    const int rows = std::min(model.rowCount(), kScreenRows);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < model.columnCount(); ++column)
            benchmark::DoNotOptimize(model.data(model.index(row, column)));
}

} // namespace zorvat::bench
