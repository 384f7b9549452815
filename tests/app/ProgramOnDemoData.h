#pragma once

#include "RecordingDialogs.h"
#include "TempFolder.h"
#include "TestHelpers.h"

#include <app/MainWindow.h>
#include <core/DocumentOpener.h>
#include <db/GlobalData.h>
#include <program/DemoData.h>
#include <program/ProgramCatalog.h>

#include <QStringList>
#include <memory>

namespace zorvat::test {

/// Remembers the documents it was asked to open.
class RecordingOpener : public DocumentOpener {
public:
    QStringList opened;
    void openDocument(const QString &path) override { opened << path; }
};

/// A started program on demo data in a throwaway program folder, with its main window
/// created but not shown (so no login runs).
class ProgramOnDemoDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        global = std::make_unique<db::GlobalData>(ProgramFolder(home.path()), dialogs, program::programCatalog());
        ASSERT_OK(global->start());
        ASSERT_OK(program::DemoData(global->database()).write(20));
        modules = app::SchemeModules::create(global->database(), dialogs);
        window = std::make_unique<app::MainWindow>(*global, modules);
    }
    void TearDown() override
    {
        window.reset();
        modules = {};
        global.reset();
    }

    TempFolder home;
    RecordingDialogs dialogs;
    std::unique_ptr<db::GlobalData> global;
    app::SchemeModules modules;
    std::unique_ptr<app::MainWindow> window;
};

} // namespace zorvat::test
