/*
 * Puts obstacles in a run's way and checks the failure record it leaves. One test blocks the save
 * directory, an output page and a picture with real files and directories; the other has the
 * caller's own callbacks throw std::bad_alloc, since the run calls them in the middle of its work.
 * Both start from the site opened in the fixture's constructor, then run again to show that the
 * state left behind can still be used.
 */
#include "tests/run/AutoSite.h"

#include "platform/HostPath.h"
#include "platform/RunLock.h"
#include "rewrite/SaveDirCheck.h"
#include "tests/support/ImageFixtures.h"

#include <gmock/gmock.h>

#include <new>

// What a run does when a write fails or memory runs out: it records the failure, in order, and
// goes on; only a failure outside every step ends the run, and never the program.
namespace kestrim::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::StartsWith;

class FailingRun : public AutoSite {
protected:
    FailingRun() { open(); }
};

TEST_F(FailingRun, WhatCouldNotBeWrittenIsRecordedInOrderAndTheRunGoesOn) {
    dir.write("site/SmallVersion", "a file where the save directory should be");
    dir.makeDir("out/sub/page.htm"); // a directory where an output page should be
    // Cut after 4000 bytes, the JPEG is still taken up by the run but fails when the picture is
    // read.
    dir.write("site/images/broken.jpg", makeJpeg({.width = 400, .height = 300, .quality = 95}).substr(0, 4000));
    std::string index = originals.at("index.htm");
    index.insert(index.find("</BODY>"), "<IMG SRC=\"images/broken.jpg\">\n");
    dir.write("site/index.htm", index);
    // The constructor opened the site before the index named broken.jpg, so it has to be scanned
    // again.
    open();
    const RunReport report = run();
    ASSERT_TRUE(report.started);
    EXPECT_TRUE(report.ranToEnd);
    EXPECT_EQ(kindOf(caller.events.back()), "SiteBusted");
    const std::vector<std::string> failed = failureLines(report.record);
    ASSERT_FALSE(failed.empty());
    // Only this line's place is fixed: the directory is tried before the files meant to go into
    // it, and those are then looked for anywhere in the list.
    EXPECT_EQ(failed[0], host("site/SmallVersion") + ": the save directory could not be made");
    EXPECT_THAT(failed, Contains(host("site/images/broken.jpg") + ": the picture could not be read"));
    EXPECT_THAT(failed, Contains(host("site/SmallVersion/images/photoLS.jpg") +
                                 ": the converted picture could not be written"));
    EXPECT_THAT(failed, Contains(host("site/SmallVersion/index.htm") + ": the copy could not be made"));
    EXPECT_EQ(dir.read("site/SmallVersion"), "a file where the save directory should be");

    open(); // the failures dropped the pictures
    const SlimOptions intoOut = savedIn(host("out"));
    RecordedEvents quiet;
    RunRecord earlier;
    // out already holds a directory in place of sub/page.htm, so it is marked as this site's
    // output first; unmarked, it could be refused before the failure under test came up. The
    // separate recorder and record keep this step out of what the run reports.
    RunContext context{site, files, quiet, outputPlacement(intoOut.output, site.indexDir), earlier};
    ASSERT_EQ(markSaveDir(context), std::nullopt); // an earlier output of this site
    const RunReport second = run(intoOut);
    ASSERT_TRUE(second.started);
    const std::vector<std::string> secondFailed = failureLines(second.record);
    ASSERT_GE(secondFailed.size(), 2u);
    // The order shows the pictures being handled before the pages are written.
    EXPECT_EQ(secondFailed[0], host("site/images/broken.jpg") + ": the picture could not be read");
    EXPECT_EQ(secondFailed[1], host("out/sub/page.htm") + ": the page could not be written");
    // The page that failed does not hold up the other: the index is written and names the
    // converted picture.
    EXPECT_NE(dir.read("out/index.htm").find("photoKS.jpg"), std::string::npos);
}

// A caller in whose hands memory runs out: at the progress report with this number (from 1), or
// when it is told the report.
class MemoryRunsOut : public RecordedEvents {
public:
    // 0 never matches, as the base class has recorded the report before the count is compared,
    // which makes it at least 1.
    std::size_t atProgress = 0;
    bool atReport = false;

    void progress(const RunProgress& report) override {
        RecordedEvents::progress(report);
        if (progressShown.size() == atProgress)
            throw std::bad_alloc();
    }
    // Throws before recording, so the lost event is missing from the list and its count stays 0.
    // progress records first instead, so the test can read the slot of the picture that failed.
    void tell(const RunEvent& event) override {
        if (atReport && std::holds_alternative<events::SiteBusted>(event))
            throw std::bad_alloc();
        RecordedEvents::tell(event);
    }
};

TEST_F(FailingRun, MemoryRunningOutEndsThePictureOrTheRunNeverTheProgram) {
    MemoryRunsOut inPicture;
    inPicture.atProgress = 1; // at the first picture
    RunReport report = runAutomatic(site, SlimOptions{}, "28.8", files, inPicture);
    EXPECT_TRUE(report.started);
    EXPECT_TRUE(report.ranToEnd);
    ASSERT_FALSE(inPicture.progressShown.empty());
    // A dropped row keeps its place and path in the table and loses only its selection, so the
    // slot from the progress report can still be looked up after the run.
    const std::size_t slot = inPicture.progressShown[0].slot;
    ASSERT_TRUE(site.resourceTable.validSlot(slot));
    const std::string first = site.resourceTable[slot].path;
    EXPECT_THAT(failureLines(report.record),
                ElementsAre(platform::toHostPath(first) + ": the picture could not be converted: not enough memory"));
    const auto dropped = inPicture.all<events::RowDropped>();
    ASSERT_FALSE(dropped.empty());
    EXPECT_EQ(dropped[0].path, first);
    EXPECT_FALSE(site.resourceTable[slot].selected);
    EXPECT_EQ(inPicture.count<events::SiteBusted>(), 1u);

    MemoryRunsOut atReport;
    atReport.atReport = true;
    report = runAutomatic(site, SlimOptions{}, "28.8", files, atReport);
    EXPECT_TRUE(report.started);
    EXPECT_FALSE(report.ranToEnd);
    EXPECT_THAT(failureLines(report.record), ElementsAre("the run stopped: not enough memory"));
    EXPECT_EQ(atReport.count<events::SiteBusted>(), 0u);
    // The lock files must go even when the run is cut short, or they would be left beside the
    // user's pages.
    EXPECT_FALSE(dir.exists(std::string("site/") + platform::runLockName));
    EXPECT_FALSE(dir.exists(std::string("site/SmallVersion/") + platform::runLockName));

    report = run();
    EXPECT_TRUE(report.ranToEnd);
    EXPECT_EQ(caller.count<events::SiteBusted>(), 1u);
}

} // namespace
} // namespace kestrim::test
