#include "batch/Commands.h"

#include "platform/StopSignals.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>

#include <csignal>
#include <sstream>

// Ctrl+C and SIGTERM in kestrim-batch: the work stops whole, and the exit status says so.
namespace kestrim::batch {
namespace {

using ::testing::HasSubstr;

class StopSignal : public ::testing::Test {
protected:
    StopSignal() {
        dir.write("site/index.htm", "<IMG SRC=\"a.jpg\"><IMG SRC=\"b.jpg\"><A HREF=\"more.htm\">more</A>");
        dir.write("site/more.htm", "<IMG SRC=\"b.jpg\"><A HREF=\"index.htm\">home</A>");
        for (const char* name : {"site/a.jpg", "site/b.jpg"})
            test::writeJpeg(dir.hostPath(name), {.width = 200, .height = 150, .quality = 95});
        platform::forgetStopSignal();
    }
    ~StopSignal() override { platform::forgetStopSignal(); }

    int run(std::vector<std::string> args) {
        args.insert(args.begin(), "kestrim-batch");
        args.push_back(dir.hostPath("site/index.htm"));
        return runBatch(args, out, err);
    }

    test::TempDir dir;
    std::ostringstream out, err;
};

TEST_F(StopSignal, EitherSignalAsksForTheStopOnceAndTheHandlersComeBack) {
    for (const int signal : {SIGINT, SIGTERM}) {
        platform::forgetStopSignal();
        const auto before = std::signal(signal, SIG_IGN);
        {
            const platform::StopOnSignals stops;
            ASSERT_EQ(std::raise(signal), 0);
            EXPECT_TRUE(platform::stopSignalled()) << signal;
            // The first signal took the handler off: the next one would end the program.
            EXPECT_EQ(std::signal(signal, SIG_DFL), SIG_DFL) << signal;
        }
        EXPECT_EQ(std::signal(signal, before), SIG_IGN) << signal;
    }
}

// A signal that came before the run's first picture: the run makes the output whole with nothing
// converted, says so, and ends with 130; the pages keep their backups.
TEST_F(StopSignal, ASlimRunStoppedLeavesAWholeSiteAndExits130) {
    const auto stops = std::make_unique<platform::StopOnSignals>();
    std::raise(SIGINT);
    EXPECT_EQ(run({"slim", "--mark-size", "1"}), exitInterrupted);
    EXPECT_THAT(err.str(), HasSubstr("Kestrim Stopped: Processing was stopped. Of the 2 selected images, 0 were "
                                     "converted, 0 were left as they are and 2 were not reached."));
    EXPECT_EQ(dir.read("site/SmallVersion/index.htm"), dir.read("site/index.htm"));
    EXPECT_TRUE(dir.read("site/SmallVersion/a.jpg") == dir.read("site/a.jpg")); // copied as it is
    EXPECT_TRUE(dir.exists("site/index.bak"));
    EXPECT_THAT(out.str(), ::testing::IsEmpty()); // no report of a site that was not slimmed
}

TEST_F(StopSignal, AnOpeningStoppedWritesNothing) {
    const auto stops = std::make_unique<platform::StopOnSignals>();
    std::raise(SIGTERM);
    const auto before = dir.tree("site");
    EXPECT_EQ(run({"slim", "--all"}), exitInterrupted);
    EXPECT_THAT(err.str(), HasSubstr("kestrim-batch: stopped while reading the site; nothing was written"));
    EXPECT_EQ(dir.tree("site"), before);
    EXPECT_EQ(run({"list", "--all"}), exitInterrupted);
}

} // namespace
} // namespace kestrim::batch
