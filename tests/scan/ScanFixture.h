#pragma once
#include "core/SiteWindow.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace kestrim::test {

// One row of the resource table as the tests compare it.
struct Row {
    std::string path;
    std::string reference;
    std::string page;
    std::string kind;
    bool operator==(const Row&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << "{" << row.path << ", " << row.reference << ", " << row.page << ", " << row.kind << "}";
}

std::vector<Row> rowsOf(const SiteState& site);
std::vector<std::string> pagesOf(const SiteState& site);

// A site built in a temporary directory, a window over it and a desktop that records every box.
// The settings file lives in the same directory, so each test starts without settings.
class ScanFixture : public ::testing::Test {
  protected:
    ScanFixture();
    ~ScanFixture() override;

    // Writes a file of the site and returns its system path.
    std::string file(std::string_view relative, std::string_view bytes) { return dir.write(relative, bytes); }
    // Writes a file of the given size.
    std::string sizedFile(std::string_view relative, std::size_t bytes);
    std::string sys(std::string_view relative) const { return dir.path(relative); }
    std::string host(std::string_view relative) const { return dir.hostPath(relative); }
    // Answers the next open dialog with the file and opens it.
    bool open(std::string_view relative);

    std::vector<std::string> messageTexts() const;

    TempDir dir;
    ScriptedDesktop desktop;
    SiteWindow window{desktop};
    SiteState& site = window.site;

  private:
    std::string savedSettingsPath_;
};

} // namespace kestrim::test
