/*
 * Flattens a SiteState's tables into plain vectors that tests can compare, and gives each test a
 * window with its own settings file. The fixture redirects the shared settings path for its
 * lifetime, and open() queues the dialog's answer before it runs the real opening.
 */
#include "tests/scan/ScanFixture.h"

#include "core/AppPaths.h"
#include "scan/OpenIndex.h"

namespace kestrim::test {

std::vector<Row> rowsOf(const SiteState& site) {
    std::vector<Row> rows;
    for (const ResourceEntry& e : site.resourceTable) {
        // Empty slots are skipped, so a row's position in the result need not be its slot number.
        if (!e.empty())
            rows.push_back(Row{e.path, e.reference, e.page, e.kind});
    }
    return rows;
}

std::vector<std::string> pagesOf(const SiteState& site) {
    std::vector<std::string> pages;
    for (const std::string& page : site.pageList) {
        if (!page.empty())
            pages.push_back(page);
    }
    return pages;
}

ScanFixture::ScanFixture() : savedSettingsPath_(appPaths().settingsPath) {
    appPaths().settingsPath = dir.path("Kestrim.ini");
    window.cmbSpeed.items = {"14.4", "28.8", "33.6", "57.6", "128", "256"};
    window.cmbSpeed.text = "28.8";
}

ScanFixture::~ScanFixture() {
    // appPaths() outlives the fixture, so later tests need the old path back.
    appPaths().settingsPath = savedSettingsPath_;
}

std::string ScanFixture::sizedFile(std::string_view relative, std::size_t bytes) {
    return dir.write(relative, std::string(bytes, 'x'));
}

bool ScanFixture::open(std::string_view relative) {
    desktop.openFileAnswers.push_back(host(relative));
    return scan::openIndexFile(window);
}

std::vector<std::string> ScanFixture::messageTexts() const {
    std::vector<std::string> texts;
    for (const RecordedMessage& m : desktop.messages)
        texts.push_back(m.text);
    return texts;
}

} // namespace kestrim::test
