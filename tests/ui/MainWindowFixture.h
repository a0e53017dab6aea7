#pragma once
#include "platform/AppPaths.h"
#include "platform/DiskFiles.h"
#include "platform/Settings.h"
#include "ui/main/MainWindowModel.h"

#include "tests/support/ScriptedDesktop.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace kestrim::test {

// A loaded main window with its own settings file in a temporary directory.
class MainWindowFixture : public ::testing::Test {
protected:
    MainWindowFixture() { platform::appPaths().settingsPath = dir.path("Kestrim.ini"); }
    ~MainWindowFixture() override { platform::appPaths() = platform::AppPaths{}; }

    void load() { model.load(); }

    TempDir dir;
    ScriptedDesktop desktop;
    platform::DiskFiles files;
    MainWindowModel model{desktop, files};
};

} // namespace kestrim::test
