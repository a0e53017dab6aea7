#include "tests/run/AutoSite.h"

#include "tests/support/ImageFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace kestrim::test {
namespace {

// Every file below the site after two runs, and everything the opening and the runs told and
// recorded.
struct RunResult {
    std::map<std::string, std::string> files;
    std::vector<std::string> told;
    bool operator==(const RunResult&) const = default;
};

struct RunSetup {
    const char* name;
    std::function<SlimOptions(const TempDir&)> options;
};

void PrintTo(const RunSetup& setup, std::ostream* out) { *out << setup.name; }

// The automatic run's site with more work for the workers: a page of photos and GIFs of several
// sizes, one of them listed twice, a damaged JPEG and a text file named like a JPEG.
class ParallelRun : public AutoSite, public ::testing::WithParamInterface<RunSetup> {
protected:
    ParallelRun() {
        dir.makeDir("site/gallery");
        std::string gallery = "<HTML><BODY>\n<IMG SRC=\"../images/photo.jpg\">\n<IMG SRC=\"../images/trans.gif\">\n";
        for (int i = 0; i < 8; ++i) {
            const std::string name = "p" + std::to_string(i);
            if (i % 3 == 2)
                writeGif(host("site/gallery/" + name + ".gif"), {.width = 60 + 20 * i, .height = 40 + 10 * i});
            else
                writeJpeg(host("site/gallery/" + name + ".jpg"),
                          {.width = 80 + 40 * i, .height = 60 + 30 * i, .quality = 95});
            gallery += "<IMG SRC=" + name + (i % 3 == 2 ? ".gif" : ".jpg") + ">\n";
        }
        dir.write("site/gallery/broken.jpg", makeJpeg({.width = 200, .height = 150}).substr(0, 900));
        dir.write("site/gallery/notes.jpg", std::string(2000, 'x'));
        gallery += "<IMG SRC=broken.jpg>\n<IMG SRC=notes.jpg>\n<IMG SRC=p1.jpg ALT=again>\n</BODY></HTML>\n";
        dir.write("site/gallery/index.htm", gallery);
        std::string index = dir.read("site/index.htm");
        index.insert(index.find("</BODY>"), "<A HREF=\"gallery/index.htm\">Gallery</A>\n");
        dir.write("site/index.htm", index);
        fs::copy(host("site"), host("pristine"), fs::copy_options::recursive);
    }

    void tellOf(RunResult& result, const RecordedEvents& events, const RunRecord* record) {
        for (const std::string& line : describe(events.events))
            result.told.push_back(line);
        if (record)
            for (const std::string& line : failureLines(*record))
                result.told.push_back("failure " + line);
    }

    // Two runs from the pristine site with `workers` prefetching threads (0: none), the second at
    // another quality so that it keeps the first run's files and writes new ones.
    RunResult twoRuns(unsigned workers) {
        fs::remove_all(host("site"));
        fs::copy(host("pristine"), host("site"), fs::copy_options::recursive);
        RunResult result;
        open();
        tellOf(result, opening, nullptr);
        SlimOptions options = GetParam().options(dir);
        options.workers = workers;
        const RunReport first = run(options);
        EXPECT_TRUE(first.started);
        tellOf(result, caller, &first.record);
        options.quality = 50;
        const RunReport second = run(options);
        EXPECT_TRUE(second.started);
        tellOf(result, caller, &second.record);
        result.files = tree("site");
        return result;
    }
};

TEST_P(ParallelRun, WritesTheSameFilesAndTellsTheSameAsARunInTurn) {
    const RunResult inTurn = twoRuns(0);
    ASSERT_GT(inTurn.files.size(), originals.size() + 10); // converted files were written
    for (unsigned workers : {1u, 2u, 4u})
        EXPECT_EQ(twoRuns(workers), inTurn) << workers << " workers";
}

INSTANTIATE_TEST_SUITE_P(Modes, ParallelRun,
                         ::testing::Values(RunSetup{"SaveTree", [](const TempDir&) { return SlimOptions{}; }},
                                           RunSetup{"Overwrite", [](const TempDir&) { return overwriting(); }},
                                           RunSetup{"DrivePathReplaceOnly",
                                                    [](const TempDir& d) {
                                                        SlimOptions options = savedIn(d.hostPath("site/out"));
                                                        options.lowsrc = false;
                                                        return options;
                                                    }}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
} // namespace kestrim::test
