/*
 * Stops runs at chosen moments and checks what is left behind. stopAt builds a condition on the
 * progress reports recorded so far, stopped() hands it to the caller and runs, and told() takes
 * out the one RunStopped event, whose counts are then compared with the pages and files on disk.
 * With the replacement pass alone, progress report 2 falls inside the index page and report 3 at
 * its end, which decides whether that page is put back or stays rewritten.
 */
#include "tests/run/RunFixture.h"
#include "tests/support/ImageFixtures.h"
#include "tests/ui/main/SiteFixture.h"

#include "core/Paths.h"
#include "scan/OpenSite.h"

#include <gmock/gmock.h>

#include <string>

// A run the user stops: it ends between two pictures (removing, between two pages) and leaves
// every page as it was or completely rewritten, the output whole, and says what it did.
namespace kestrim::test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Asks for a stop once the caller has been shown `count` progress reports of the stage.
std::function<bool(const RecordedEvents&)> stopAt(const std::string& stage, std::size_t count) {
    // Captures by copy, because the condition is kept in the caller and used after the arguments
    // are gone. Reports add up during a run, so once the count is reached the answer stays true
    // however often it is asked.
    return [=](const RecordedEvents& recorded) {
        std::size_t seen = 0;
        for (const RunProgress& shown : recorded.progressShown)
            seen += shown.stage == stage ? 1 : 0;
        return seen >= count;
    };
}

// Two pages: the index with three photos, and a page with two more.
class StopRun : public RunFixture {
protected:
    StopRun() {
        dir.write("site/index.htm", "<IMG SRC=\"a.jpg\"><IMG SRC=\"b.jpg\"><IMG SRC=\"c.jpg\">"
                                    "<A HREF=\"more.htm\">more</A>");
        dir.write("site/more.htm", "<IMG SRC=\"d.jpg\"><IMG SRC=\"e.jpg\"><A HREF=\"index.htm\">home</A>");
        for (const char* name : {"a", "b", "c", "d", "e"})
            writeJpeg(host(std::string("site/") + name + ".jpg"), {.width = 200, .height = 150, .quality = 95});
        originals = tree("site");
        open();
    }
    RunReport stopped(SlimOptions options, std::function<bool(const RecordedEvents&)> when) {
        // The condition has to be in place first, as run() returns only once the run is over.
        caller.stopWhen = std::move(when);
        return run(options);
    }
    static SlimOptions replaceOnly(SlimOptions options) {
        // Leaves a single pass over the pictures, so a page that is put back equals the original
        // and holds no LOWSRC edits from an earlier pass.
        options.lowsrc = false;
        return options;
    }
    events::RunStopped told() const {
        // A stopped run must tell RunStopped once and SiteBusted not at all. These checks do not
        // end the test, so with no event a default one is returned instead of calling front() on
        // an empty list.
        EXPECT_EQ(caller.count<events::SiteBusted>(), 0u);
        const auto all = caller.all<events::RunStopped>();
        EXPECT_EQ(all.size(), 1u);
        return all.empty() ? events::RunStopped{} : all.front();
    }

    std::map<std::string, std::string> originals;
};

TEST_F(StopRun, InTheMiddleOfAPageThePageIsPutBackAndItsNewFilesTakenBack) {
    const RunReport report = stopped(replaceOnly(savedIn("SmallVersion")), stopAt("Replacement pass", 2));
    EXPECT_TRUE(report.stopped);
    EXPECT_EQ(dir.read("site/SmallVersion/index.htm"), originals.at("index.htm"));
    EXPECT_EQ(dir.read("site/SmallVersion/more.htm"), originals.at("more.htm"));
    for (const char* made : {"aKS.jpg", "bKS.jpg", "cKS.jpg"})
        EXPECT_FALSE(dir.exists(std::string("site/SmallVersion/") + made)) << made;
    EXPECT_THAT(brokenReferences(dir, "site/SmallVersion"), IsEmpty());
    const events::RunStopped stop = told();
    // The photos already reported do not count as done, since their page was put back: 0 done and
    // all 5 not reached. The record agrees, with no replacement left in it.
    EXPECT_EQ(stop.done, 0u);
    EXPECT_EQ(stop.notReached, 5u);
    EXPECT_EQ(stop.output, path("site/SmallVersion"));
    for (const PictureResult& picture : report.record.pictures)
        EXPECT_EQ(picture.replacement, "") << picture.path;
}

TEST_F(StopRun, OverwritingThePageInHandIsPutBackAndItsBackupKept) {
    stopped(replaceOnly(overwriting()), stopAt("Replacement pass", 2));
    EXPECT_EQ(dir.read("site/index.htm"), originals.at("index.htm"));
    EXPECT_EQ(dir.read("site/index.bak"), originals.at("index.htm"));
    EXPECT_FALSE(dir.exists("site/aKS.jpg"));
    // When overwriting, the output is the site directory with a closing backslash; a save
    // directory is told without one.
    EXPECT_EQ(told().output, path("site") + "\\");
}

TEST_F(StopRun, BetweenPagesThePageDoneStaysRewritten) {
    stopped(replaceOnly(savedIn("SmallVersion")), stopAt("Replacement pass", 3));
    const std::string index = dir.read("site/SmallVersion/index.htm");
    for (const char* shown : {"aKS.jpg", "bKS.jpg", "cKS.jpg"})
        EXPECT_THAT(index, HasSubstr(std::string("SRC=\"") + shown)) << index;
    EXPECT_EQ(dir.read("site/SmallVersion/more.htm"), originals.at("more.htm"));
    EXPECT_THAT(brokenReferences(dir, "site/SmallVersion"), IsEmpty());
    const events::RunStopped stop = told();
    EXPECT_EQ(stop.done, 3u);
    EXPECT_EQ(stop.notReached, 2u);
}

// A stop asked for at the end of the first pass, or while its untouched files are copied, lets
// the copying finish and starts no second pass.
struct PassEnd {
    const char* name;
    const char* stage;
    std::size_t count;
};
// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// base beside the one of StopRun.
class StopAtPassEnd : public StopRun, public ::testing::WithParamInterface<PassEnd> {};

TEST_P(StopAtPassEnd, TheFirstPassStandsWhole) {
    stopped(savedIn("SmallVersion"), stopAt(GetParam().stage, GetParam().count));
    const auto out = tree("site/SmallVersion");
    EXPECT_EQ(out.count("aKS.jpg"), 0u);
    EXPECT_EQ(out.count("eLS.jpg"), 1u);
    EXPECT_THAT(out.at("more.htm"), HasSubstr("LOWSRC=\"eLS.jpg\""));
    EXPECT_THAT(brokenReferences(dir, "site/SmallVersion"), IsEmpty());
    const events::RunStopped stop = told();
    // All 5 count as done after the LOWSRC pass alone, though none has a replacement.
    EXPECT_EQ(stop.done, 5u);
    EXPECT_EQ(stop.notReached, 0u);
}

INSTANTIATE_TEST_SUITE_P(Stops, StopAtPassEnd,
                         ::testing::Values(PassEnd{"BetweenPasses", "Low resolution pass", 5},
                                           PassEnd{"DuringTheCopy", "Copying the other files", 1}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(StopRun, RemovingStopsBetweenPages) {
    SlimOptions removal = savedIn("SmallVersion");
    removal.remove = true;
    removal.lowsrc = removal.replace = false;
    stopped(removal, stopAt("Removing images", 1));
    EXPECT_THAT(dir.read("site/SmallVersion/index.htm"), Not(HasSubstr("<IMG")));
    EXPECT_EQ(dir.read("site/SmallVersion/more.htm"), originals.at("more.htm"));
    EXPECT_THAT(brokenReferences(dir, "site/SmallVersion"), IsEmpty());
    const events::RunStopped stop = told();
    EXPECT_TRUE(stop.removing);
    // Removing counts pages, not pictures: index.htm is done and more.htm not reached.
    EXPECT_EQ(stop.done, 1u);
    EXPECT_EQ(stop.notReached, 1u);
}

TEST_F(StopRun, AnOpeningStopsBetweenPages) {
    RecordedEvents stopping;
    // Asks for the stop from the very start; the index page is entered even so.
    stopping.stopWhen = [](const RecordedEvents&) { return true; };
    SiteState opened;
    const std::string index = path("site/index.htm");
    scan::openSite(opened, files, stopping, index, directoryPart(files, index), CrawlScope::WholeSite);
    EXPECT_EQ(opened.pageList.entryCount(), 1u); // the index page alone: the crawl found no page it links
}

} // namespace
} // namespace kestrim::test
