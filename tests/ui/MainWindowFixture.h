#pragma once
#include "core/AppPaths.h"
#include "core/Settings.h"
#include "ui/MainWindowModel.h"

#include "tests/support/ScriptedDesktop.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace kestrim::test {

// A loaded main window with its own settings file in a temporary directory.
class MainWindowFixture : public ::testing::Test {
protected:
    MainWindowFixture() { appPaths().settingsPath = dir.path("Kestrim.ini"); }
    ~MainWindowFixture() override { appPaths() = AppPaths{}; }

    void load() { model.load(); }

    TempDir dir;
    ScriptedDesktop desktop;
    MainWindowModel model{desktop};
};

} // namespace kestrim::test
