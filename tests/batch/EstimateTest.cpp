/*
 * Runs the estimate command in-process through runBatch and holds its printed figures against the
 * report that a real slim run writes for the same site. The fixture builds two pages and their
 * pictures in a temporary directory, and snapshots of the whole tree before and after show that
 * estimate left the disk alone. Estimate has to run before slim in each test, because slim writes
 * its output and report into that same tree. One test repeats this for several ways of choosing
 * the output, the other for the next-generation formats.
 */
#include "batch/Commands.h"

#include "platform/AppPaths.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <sstream>

namespace kestrim::batch {
namespace {

using ::testing::HasSubstr;

// Every directory and file below the temporary directory, files with their bytes.
std::map<std::string, std::string> everything(const test::TempDir& dir) {
    std::map<std::string, std::string> all = dir.tree("");
    // Directories go in under a name ending in a slash and with no bytes, so that an output
    // directory made and left empty would show up as a difference too.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.host()))
        if (entry.is_directory())
            all[std::filesystem::relative(entry.path(), dir.host()).string() + "/"] = "";
    return all;
}

// One way of calling the program: the same args go to estimate and to slim, and name becomes the
// last part of the test's name, so it has to be unique and hold no spaces or dashes.
struct Flags {
    const char* name;
    std::vector<std::string> args; // "OUT" stands for a directory outside the site
    // Relative to the temporary directory: "out" here is the place that "OUT" in args turns into.
    const char* output;            // where the output site and its report go
};

class Estimate : public ::testing::TestWithParam<Flags> {
protected:
    Estimate() {
        dir.write("site/index.htm", "<IMG SRC=\"big.jpg\"><IMG SRC=\"pics/trans.gif\"><A HREF=\"more.htm\">more</A>");
        dir.write("site/more.htm", "<IMG SRC=\"big.jpg\"><IMG SRC=pics/second.jpg>");
        dir.makeDir("site/pics");
        test::writeJpeg(dir.hostPath("site/big.jpg"), {.width = 400, .height = 300, .quality = 98});
        test::writeJpeg(dir.hostPath("site/pics/second.jpg"), {.width = 300, .height = 200, .quality = 95});
        test::GifOptions trans{.width = 200, .height = 150};
        trans.frames[0].control = trans.frames[0].transparent = true;
        test::writeGif(dir.hostPath("site/pics/trans.gif"), trans);
        // The name index.bak is already taken before the run, so the snapshots would also show an
        // estimate that wrote over an existing backup.
        dir.write("site/index.bak", "an older backup");
    }
    // appPaths() is shared by the whole process; putting a default value back keeps whatever was
    // set there during one test from reaching the next.
    ~Estimate() override { platform::appPaths() = platform::AppPaths{}; }

    // Builds the arguments as a command line has them, program name first and page last. With
    // {"--save-dir", "OUT"} the tail becomes --save-dir, the host path of "out", then the path of
    // index.htm; the swap happens here because the temporary path is known only at run time.
    int run(const std::string& command, std::vector<std::string> flags) {
        std::vector<std::string> args{"kestrim-batch", command, "--all", "--mark-size", "2"};
        for (std::string& flag : flags)
            args.push_back(flag == "OUT" ? dir.hostPath("out") : flag);
        args.push_back(dir.hostPath("site/index.htm"));
        // Both streams are emptied first, so they hold the text of the latest run alone.
        out.str("");
        err.str("");
        return runBatch(args, out, err);
    }

    test::TempDir dir;
    std::ostringstream out, err;
};

TEST_P(Estimate, WritesNothingAndPrintsTheFiguresOfTheReport) {
    const auto before = everything(dir);
    ASSERT_EQ(run("estimate", GetParam().args), exitDone) << err.str();
    EXPECT_EQ(everything(dir), before);
    // Copied now, because the slim run below empties the stream.
    const std::string figures = out.str();
    // MatchesRegex has to match the whole text, so an additional line, such as the figures for
    // today's browsers, would fail here.
    EXPECT_THAT(figures, ::testing::MatchesRegex("Size of Site before: [0-9,]+\nTime before: [0-9.]+ sec.\n"
                                                 "Size of Site after: [0-9,]+\nTime after: [0-9.]+ sec.\n"));
    EXPECT_THAT(err.str(), ::testing::Not(HasSubstr("Site Busted")));

    std::vector<std::string> slim = GetParam().args;
    slim.push_back("--report");
    ASSERT_EQ(run("slim", slim), exitDone) << err.str();
    const std::string report = dir.read(std::string(GetParam().output) + "/kestrim-report.html");
    std::istringstream lines(figures);
    std::string line;
    std::vector<std::string> values;
    // Keeps what follows the colon and the space, unit included: "Time before: 1.5 sec." gives
    // "1.5 sec.". Sizes and times alternate, so values 0 and 1 belong to the site before, 2 and 3
    // to the site after.
    while (std::getline(lines, line))
        values.push_back(line.substr(line.find(": ") + 2));
    ASSERT_EQ(values.size(), 4u);
    // The figures are compared as text, so digit grouping, decimals and unit must agree with the
    // report, not just the amounts.
    EXPECT_THAT(report, HasSubstr("<tr><th>Before</th><td class=\"n\">" + values[0] + "</td><td class=\"n\">" +
                                  values[1] + "</td></tr>"));
    EXPECT_THAT(report, HasSubstr("<tr><th>After</th><td class=\"n\">" + values[2] + "</td><td class=\"n\">" +
                                  values[3] + "</td></tr>"));
}

INSTANTIATE_TEST_SUITE_P(Modes, Estimate,
                         ::testing::Values(Flags{"SaveTree", {}, "site/SmallVersion"},
                                           Flags{"Overwrite", {"--overwrite"}, "site"},
                                           Flags{"DrivePath", {"--save-dir", "OUT"}, "out"},
                                           Flags{"ReplaceOnly", {"--no-lowsrc", "--quality", "50"}, "site/SmallVersion"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// With next-generation formats the figures add what a browser of today loads, as the report's own
// row gives it, and never more than the IMG tags alone load.
TEST_F(Estimate, NextGenerationFormatsAddTheFiguresOfTodaysBrowsers) {
    // A plain TEST_F has no parameter even on this fixture, so GetParam() can't be called here.
    const auto before = everything(dir);
    ASSERT_EQ(run("estimate", {"--webp", "--avif"}), exitDone) << err.str();
    EXPECT_EQ(everything(dir), before);
    const std::string figures = out.str();
    EXPECT_THAT(figures, ::testing::MatchesRegex("Size of Site before: [0-9,]+\nTime before: [0-9.]+ sec.\n"
                                                 "Size of Site after: [0-9,]+\nTime after: [0-9.]+ sec.\n"
                                                 "Size of Site today: [0-9,]+\nTime today: [0-9.]+ sec.\n"));
    // Reads from behind the name, colon and space up to the line end: for "Time today" that is 10
    // + 2 characters past the match. The name must occur in figures.
    const auto valueOf = [&](const std::string& name) {
        const std::size_t at = figures.find(name + ": ") + name.size() + 2;
        return figures.substr(at, figures.find('\n', at) - at);
    };
    // stoll stops at the first character that is no digit, so "12,345" would read as 12 if the
    // commas stayed in.
    const auto number = [](std::string text) {
        std::erase(text, ',');
        return std::stoll(text);
    };
    // Strictly less: equal figures would mean that the new formats saved nothing on this site.
    EXPECT_LT(number(valueOf("Size of Site today")), number(valueOf("Size of Site after")));
    ASSERT_EQ(run("slim", {"--webp", "--avif", "--report"}), exitDone) << err.str();
    EXPECT_THAT(dir.read("site/SmallVersion/kestrim-report.html"),
                HasSubstr("<tr><th>Today's browsers</th><td class=\"n\">" + valueOf("Size of Site today") +
                          "</td><td class=\"n\">" + valueOf("Time today") + "</td></tr>"));
}

} // namespace
} // namespace kestrim::batch
