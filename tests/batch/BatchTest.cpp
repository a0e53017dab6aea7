/*
 * Runs the batch command line inside the test process and checks its exit status, its two output
 * streams and the files it leaves on disk. The fixture builds a small site in a temporary
 * directory, and a helper passes the arguments to runBatch with string streams in place of the
 * console. The streams are emptied before each run, so a check sees the text of the latest run
 * only. Files stay from run to run within a test, so the order of runs matters where a check asks
 * whether a file exists.
 */
#include "batch/BatchEvents.h"
#include "batch/Commands.h"

#include "platform/AppPaths.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <sstream>

namespace kestrim::batch {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

class BatchTest : public ::testing::Test {
protected:
    // The index page names one large picture, one small one and one that is never written, and
    // links to a second page that uses the large picture again. Tests that need another layout
    // overwrite these files before their first run.
    BatchTest() {
        dir.write("site/index.htm", "<IMG SRC=\"big.jpg\"><IMG SRC=small.gif><IMG SRC=gone.gif>"
                                    "<A HREF=\"more.htm\">more</A>");
        dir.write("site/more.htm", "<IMG SRC=\"big.jpg\">");
        test::writeJpeg(dir.hostPath("site/big.jpg"), {.width = 400, .height = 300, .quality = 98});
        dir.write("site/small.gif", "GIF89a");
    }
    // appPaths hands out state shared by the whole process, so it is put back to its defaults
    // here; otherwise paths set by one test would still hold in the next.
    ~BatchTest() override { platform::appPaths() = platform::AppPaths{}; }

    // Takes the arguments by value, so putting the program name in front does not change the
    // caller's list, which WrongArgumentsGiveTheUsage prints afterwards.
    int run(std::vector<std::string> args) {
        args.insert(args.begin(), "kestrim-batch");
        out.str("");
        err.str("");
        return runBatch(args, out, err);
    }

    test::TempDir dir;
    std::ostringstream out, err;
};

// With --all the rows follow the pages: big.jpg and small.gif from the index, then big.jpg again
// from more.htm. The star stands only before an image over the mark size.
TEST_F(BatchTest, ListPrintsTheListAndBothFigures) {
    ASSERT_EQ(run({"list", "--all", "--speed", "128", dir.hostPath("site/index.htm")}), exitDone);
    const std::string big = dir.hostPath("site/big.jpg");
    const std::string expectedStart = "*\t" + big + "\n \t" + dir.hostPath("site/small.gif") + "\n*\t" + big + "\n";
    EXPECT_THAT(out.str(), StartsWith(expectedStart));
    EXPECT_THAT(out.str(), HasSubstr("\nSize of Site: "));
    EXPECT_THAT(out.str(), HasSubstr(" sec.\n"));
    // Compares the whole stream, so the missing picture must be told of exactly once and nothing
    // else may be written there.
    EXPECT_EQ(err.str(), "Image Does not exist: The image " + dir.hostPath("site/gone.gif") + " does not exist!\n");
    EXPECT_TRUE(platform::appPaths().settingsPath.empty());
    EXPECT_FALSE(dir.exists("site/Kestrim.ini"));
}

// A mark size of 1000 is above big.jpg, so its row starts with a blank instead of a star. Finding
// nothing over the mark still ends a list with exitDone, whereas slim with the same mark size ends
// with exitStopped.
TEST_F(BatchTest, ListWithoutAllScansTheIndexPageOnly) {
    ASSERT_EQ(run({"list", "--mark-size", "1000", dir.hostPath("site/index.htm")}), exitDone);
    EXPECT_THAT(out.str(), StartsWith(" \t" + dir.hostPath("site/big.jpg") + "\n \t"));
    EXPECT_THAT(err.str(), HasSubstr("No Images to Bust.: There are no images in the selected HTML file(s) that are "
                                     "over the mark size.\n"));
}

TEST_F(BatchTest, WrongArgumentsGiveTheUsage) {
    // The cases cover no command, an unknown one, a missing page, an unknown option, two pages, an
    // option without its value, --overwrite together with --save-dir, and restore with no page,
    // with --all and with two pages.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {"copy", "x"}, {"list"}, {"list", "--bogus", "x"}, {"list", "a", "b"}, {"list", "--speed"},
             {"slim", "--overwrite", "--save-dir", "x", "i.htm"}, {"restore"}, {"restore", "--all", "i.htm"},
             {"restore", "a.htm", "b.htm"}}) {
        EXPECT_EQ(run(args), exitUsage) << ::testing::PrintToString(args);
        EXPECT_THAT(err.str(), HasSubstr("usage: kestrim-batch list"));
    }
    // Asked-for help is a success and goes to the output stream; the same text after a mistake
    // goes to the error stream.
    EXPECT_EQ(run({"--help"}), exitDone);
    EXPECT_THAT(out.str(), StartsWith("usage: kestrim-batch list"));
}

TEST_F(BatchTest, SlimRunsToTheReport) {
    ASSERT_EQ(run({"slim", "--all", "--no-lowsrc", dir.hostPath("site/index.htm")}), exitDone);
    EXPECT_THAT(out.str(), StartsWith("Your Site has been compressed."));
    EXPECT_THAT(err.str(), HasSubstr("Kestrim Site Busted!: Your Site has been compressed.  All Images have had "
                                     "Height, Width and Alt attributes added. | The total size"));
    // SmallVersion is the save directory when none is given. The slimmed copy gets KS after its
    // stem, and --no-lowsrc means that no LS file is made beside it.
    EXPECT_TRUE(dir.exists("site/SmallVersion/bigKS.jpg"));
    EXPECT_FALSE(dir.exists("site/SmallVersion/bigLS.jpg"));
    EXPECT_THAT(dir.read("site/SmallVersion/more.htm"), StartsWith("<IMG SRC=\"bigKS.jpg\" HEIGHT=300 WIDTH=400"));
}

// The window shows a run's boxes of one caption in a row as one box; here each is a line of its own.
TEST_F(BatchTest, BoxesOfOneCaptionInARowAreALineEach) {
    test::writeJpeg(dir.hostPath("far.jpg"), {.width = 400, .height = 300, .quality = 98});
    // The page lies in site, so the ".." climbs to the parent, where far.jpg was written. No
    // missing picture is named, because the error stream must begin with the filepath message.
    dir.write("site/index.htm", "<IMG SRC=\"big.jpg\"><IMG SRC=\"../far.jpg\">");
    ASSERT_EQ(run({"slim", dir.hostPath("site/index.htm")}), exitDone);
    const std::string outside = "Kestrim Filepath Error: The image far.jpg is not in a subdirectory of the current "
                                "HTML directory.  Kestrim cannot bust this image.  You may wish to alter the location "
                                "of this image and rebust this project, or compress this image manually with a third "
                                "party graphics product.\n";
    EXPECT_THAT(err.str(), StartsWith(outside + outside + "Kestrim Site Busted!: "));
}

TEST_F(BatchTest, LazyMarksTheThirdImageOfAPageOnward) {
    dir.write("lazy/index.htm", "<IMG SRC=a.jpg><IMG SRC=b.jpg><IMG SRC=c.jpg>");
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        test::writeJpeg(dir.hostPath(std::string("lazy/") + name), {.width = 400, .height = 300, .quality = 98});
    const std::string index = dir.hostPath("lazy/index.htm");
    // The run without --lazy is the control: it shows that the attribute comes from the option and
    // not from ordinary rewriting.
    ASSERT_EQ(run({"slim", "--no-lowsrc", "--mark-size", "1", index}), exitDone);
    EXPECT_EQ(dir.read("lazy/SmallVersion/index.htm").find("loading="), std::string::npos);
    ASSERT_EQ(run({"slim", "--lazy", "--no-lowsrc", "--mark-size", "1", index}), exitDone);
    const std::string page = dir.read("lazy/SmallVersion/index.htm");
    EXPECT_THAT(page, StartsWith("<IMG SRC=aKS.jpg HEIGHT=300 WIDTH=400 ALT="));
    EXPECT_THAT(page, HasSubstr("<IMG SRC=cKS.jpg HEIGHT=300 WIDTH=400 ALT=\"cKS.jpg "));
    EXPECT_THAT(page, HasSubstr("k\" loading=\"lazy\" decoding=\"async\">\r\n"));
    // The first and last positions agree only if the attribute occurs once. The check before it
    // rules out the case where both are npos.
    EXPECT_EQ(page.find("loading="), page.rfind("loading="));
}

TEST_F(BatchTest, ProgressiveFitAndGuardReachTheRun) {
    // Here the picture is shown at 100 by 75, a quarter of its 400 by 300, while the index page
    // gives no size. The fitted copy has to serve the larger use.
    dir.write("site/more.htm", "<IMG SRC=\"big.jpg\" WIDTH=100 HEIGHT=75>");
    ASSERT_EQ(run({"slim", "--all", "--no-lowsrc", "--progressive", "--fit", dir.hostPath("site/index.htm")}), exitDone);
    const test::JpegFacts made = test::readJpegFacts(dir.hostPath("site/SmallVersion/bigKS.jpg"));
    EXPECT_TRUE(made.progressive);
    EXPECT_EQ(made.width, 400); // the index page shows it at its own size too
    // The noisy test picture loses its grain at 80%: the guard keeps the original.
    ASSERT_EQ(run({"slim", "--all", "--no-lowsrc", "--guard", "--save-dir", "guarded", dir.hostPath("site/index.htm")}),
              exitDone);
    EXPECT_FALSE(dir.exists("site/guarded/bigKS.jpg"));
    // When the original is kept, it is copied byte for byte under its own name, so no KS file may
    // appear.
    EXPECT_EQ(dir.read("site/guarded/big.jpg"), dir.read("site/big.jpg"));
}

TEST_F(BatchTest, SlimStopsWithStatusOne) {
    // This run has to come first: it stops before index.bak is made, while the bad save drive
    // below is refused only after the backup exists.
    EXPECT_EQ(run({"slim", "--mark-size", "1000", dir.hostPath("site/index.htm")}), exitStopped);
    EXPECT_FALSE(dir.exists("site/index.bak"));
    EXPECT_EQ(run({"slim", "--save-dir", "E:\\small", dir.hostPath("site/index.htm")}), exitStopped);
    EXPECT_THAT(err.str(), HasSubstr("Kestrim Invalid Save Drive: The drive you have entered"));
    EXPECT_TRUE(dir.exists("site/index.bak"));
    EXPECT_EQ(run({"slim", "--remove", "--lowsrc", dir.hostPath("site/index.htm")}), exitDone);
    EXPECT_EQ(out.str(), "");
}

TEST_F(BatchTest, QualityTakesWholeNumbersFromOneToAHundredOnly) {
    // The values lie just outside the range, overflow, or are not plain digits. "1e2" equals 100
    // and " 80" holds a valid number, yet both are refused for their spelling.
    for (const char* quality : {"9999999999999999999999", "0", "101", "-5", "80.5", "1e2", "nan", "", " 80", "80%"}) {
        EXPECT_EQ(run({"slim", "--quality", quality, dir.hostPath("site/index.htm")}), exitUsage) << quality;
        EXPECT_THAT(err.str(), HasSubstr("--quality takes a whole number from 1 to 100")) << quality;
    }
    EXPECT_FALSE(dir.exists("site/index.bak")) << "nothing ran";
    EXPECT_FALSE(dir.exists("site/SmallVersion"));
    // The upper bound itself is accepted.
    EXPECT_EQ(run({"slim", "--quality", "100", "--no-lowsrc", dir.hostPath("site/index.htm")}), exitDone);
    EXPECT_TRUE(dir.exists("site/SmallVersion/bigKS.jpg"));
}

// A mark size or speed that the window would refuse is refused before anything is opened, with
// the window's message; a decimal comma reads as a point.
TEST_F(BatchTest, MarkSizesAndSpeedsAreNumbersOverZero) {
    // The 22 nines, about 1e22, would fit a double, so their refusal shows that a mark size has an
    // upper limit of its own; 1e999 is too large even for a double.
    for (const char* number : {"9999999999999999999999", "1e999", "-1e999", "0", "abc", "30kb", "28.8.1", ""}) {
        EXPECT_EQ(run({"list", "--mark-size", number, dir.hostPath("site/index.htm")}), exitUsage) << number;
        EXPECT_THAT(err.str(), StartsWith("kestrim-batch: --mark-size \"" + std::string(number) +
                                          "\": The filter size must be ")) << number;
        EXPECT_EQ(out.str(), "");
    }
    for (const char* number : {"1e999", "-1e999", "0", "-28.8", "abc", "28.8kbit", "28.8.1", ""}) {
        EXPECT_EQ(run({"slim", "--speed", number, dir.hostPath("site/index.htm")}), exitUsage) << number;
        EXPECT_THAT(err.str(), StartsWith("kestrim-batch: --speed \"" + std::string(number) +
                                          "\": The speed must be a number of kilobits per second greater than "
                                          "zero, such as 28.8.\n")) << number;
    }
    EXPECT_FALSE(dir.exists("site/index.bak")) << "nothing ran";
    // There is no lower limit besides zero: tiny positive values are accepted, and the huge
    // download time that such a speed gives must not stop the run.
    ASSERT_EQ(run({"list", "--mark-size", "0.0000000000000000000001", "--speed", "1e-300", dir.hostPath("site/index.htm")}),
              exitDone);
    ASSERT_EQ(run({"list", "--all", "--mark-size", "62,5", "--speed", "28,8", dir.hostPath("site/index.htm")}),
              exitDone);
    std::ostringstream dotted;
    // The next run empties out, so the result of the comma run is moved away first. From here
    // dotted holds the comma run's text and out receives that of the point run.
    dotted.swap(out);
    ASSERT_EQ(run({"list", "--all", "--mark-size", "62.5", "--speed", "28.8", dir.hostPath("site/index.htm")}),
              exitDone);
    EXPECT_EQ(dotted.str(), out.str());
    EXPECT_THAT(out.str(), HasSubstr(" sec.\n"));
    // Two outputs without a real time would also be equal, so the figure must not be zero.
    EXPECT_THAT(out.str(), ::testing::Not(HasSubstr("Time: 0.0 sec.")));
}

TEST_F(BatchTest, SlimThatCouldNotWriteEndsWithStatusThreeAndTheList) {
    // A plain file takes the name the save directory needs, so making the directory fails, and the
    // copy of more.htm inside it fails as well.
    dir.write("site/SmallVersion", "a file where the save directory should be");
    EXPECT_EQ(run({"slim", "--all", "--no-lowsrc", dir.hostPath("site/index.htm")}), exitFailures);
    EXPECT_THAT(out.str(), StartsWith("Your Site has been compressed."));
    // The box text is flattened to one line with its entries parted by " | "; the failures are
    // then repeated one to a line under the program's name.
    EXPECT_THAT(err.str(), HasSubstr("\nKestrim Errors: " + dir.hostPath("site/SmallVersion") +
                                     ": the save directory could not be made | "));
    EXPECT_THAT(err.str(), HasSubstr("\nkestrim-batch: failed: " + dir.hostPath("site/SmallVersion") +
                                     ": the save directory could not be made\n"));
    EXPECT_THAT(err.str(), HasSubstr("\nkestrim-batch: failed: " + dir.hostPath("site/SmallVersion/more.htm") +
                                     ": the copy could not be made\n"));
}

// A "\r\n" pair counts as one break and gives one bar, as a lone "\n" does; a lone "\r" is left in
// place.
TEST(SingleLine, JoinsLineBreaks) {
    EXPECT_EQ(singleLine("a\r\nb\nc\rd"), "a | b | c\rd");
}

} // namespace
} // namespace kestrim::batch
