/*
 * Checks which save directories a run may write into. saveDirRefusal gives a message when the
 * chosen directory must not be used and nothing when it may; markSaveDir makes the directory and
 * leaves a mark in it, by which a later check knows it as output of this site. The tests build a
 * directory, point the controls at it and ask for the refusal, in several cases marking it and
 * asking again. The order matters, because a directory with files in it is judged by the mark it
 * holds.
 */
#include "rewrite/SaveDirCheck.h"

#include "platform/RunLock.h"
#include "rewrite/Placement.h"
#include "tests/rewrite/SiteFixture.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <vector>

namespace kestrim::test {
namespace {

using ::testing::HasSubstr;

class SaveDirCheckTest : public ::testing::Test, public SiteFixture {};

// Asked only, never run: a mistake here must not write into the root.
TEST_F(SaveDirCheckTest, ARootIsRefusedHoweverItIsNamed) {
    // The same kind of place in three spellings: a host root, a drive root, and a relative name
    // that climbs until it can go no higher.
    for (const std::string& text : {std::string("/"), std::string("C:\\"), std::string("../../../../../../../../../..")}) {
        useSaveTree(text);
        const auto refused = saveDirRefusal(window);
        ASSERT_TRUE(refused) << text;
        EXPECT_THAT(*refused, HasSubstr("is the root of a drive.\nPlease choose another directory.")) << text;
    }
}

TEST_F(SaveDirCheckTest, ANameThatClimbsOutIsAFullPath) {
    // Seen from the site directory this leads to out beside it. It therefore counts as a full
    // path, and the resolved directory no longer contains the dots.
    useSaveTree("..\\out");
    EXPECT_EQ(placementMode(window), PlacementMode::DrivePath);
    EXPECT_EQ(resolveSaveDir(window), at("out"));
    EXPECT_FALSE(saveDirRefusal(window));
    // What counts is where the name ends, not whether it has dots. This one ends at site/Other,
    // and the next leaves the site but comes back to site/x.
    useSaveTree("SmallVersion/../Other");
    EXPECT_EQ(placementMode(window), PlacementMode::SaveTree);
    useSaveTree("SmallVersion/../../site/x");
    EXPECT_EQ(placementMode(window), PlacementMode::SaveTree);
}

TEST_F(SaveDirCheckTest, MarkingMakesTheDirectoryThisSitesOutput) {
    write("site/index.htm", "<P>");
    write("site/SmallVersion/index.htm", "left by an earlier run");
    useSaveTree();
    // The directory holds a page but no mark yet, so it is refused until markSaveDir has run.
    EXPECT_TRUE(saveDirRefusal(window));
    EXPECT_TRUE(markSaveDir(window));
    EXPECT_FALSE(saveDirRefusal(window));
    EXPECT_FALSE(read(std::string("site/SmallVersion/") + outputMarkName).find(dir.host()) != std::string::npos)
        << "the mark does not show where the site lies";

    // With a regular file in its place the directory cannot be made. markSaveDir returns false and
    // records one failure for the run.
    write("elsewhere", "a file where the save directory should be");
    useDrivePath("elsewhere");
    EXPECT_FALSE(markSaveDir(window));
    ASSERT_EQ(window.runFailures.size(), 1u);
    EXPECT_EQ(window.runFailures[0].reason, "the save directory could not be made");
}

// A save directory takes the output only when it does not exist yet, is empty, or is marked as this
// site's output; anything else is the user's or another site's, whose same-named files the output
// would replace. A link is judged by where it leads.
TEST_F(SaveDirCheckTest, OnlyAMissingEmptyOrOwnDirectoryIsAccepted) {
    // Each case builds the directory out through its function and names a part of the refusal text
    // it expects.
    struct Case {
        const char* name;
        std::function<void(SiteFixture&)> make;
        const char* why; // nullptr: accepted
    };
    const char* const notOurs = "holds files that are not an earlier output of this site.\n"
                                "Please choose an empty directory, or one that Kestrim made for this site.";
    const std::vector<Case> cases = {
        {"missing", [](SiteFixture&) {}, nullptr},
        {"empty", [](SiteFixture& f) { f.dir.makeDir("out"); }, nullptr},
        {"left by a killed run", [](SiteFixture& f) { f.write(std::string("out/") + platform::runLockName, ""); },
         nullptr},
        {"the user's files, no pages", [](SiteFixture& f) { f.write("out/id_rsa", "a key"); }, notOurs},
        {"a link to the user's folder",
         [](SiteFixture& f) {
             // The link itself holds nothing, but the folder it leads to does, so out is refused
             // like that folder.
             f.write("keys/images/logo.gif", "the user's own logo");
             std::filesystem::create_directory_symlink(f.dir.hostPath("keys"), f.dir.hostPath("out"));
         },
         notOurs},
        {"a link to an empty folder",
         [](SiteFixture& f) {
             f.dir.makeDir("empty");
             std::filesystem::create_directory_symlink(f.dir.hostPath("empty"), f.dir.hostPath("out"));
         },
         nullptr},
        {"a link named like the mark",
         [](SiteFixture& f) {
             // A link with the name of the mark does not count as the mark, so the directory is
             // refused as holding foreign files. If the link were followed on writing, the mark
             // would replace the text of victim.
             f.write("victim", "the user's own file");
             f.dir.makeDir("out");
             std::filesystem::create_symlink(f.dir.hostPath("victim"),
                                             f.dir.hostPath(std::string("out/") + outputMarkName));
         },
         notOurs},
        {"another site's output, no pages",
         [](SiteFixture& f) { f.write(std::string("out/") + outputMarkName, "Kestrim output of the site 0123456789abcdef\n"); },
         "holds the output of another site."},
    };
    write("site/index.htm", "<P>");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(*this);
        useDrivePath("out");
        const auto refused = saveDirRefusal(window);
        if (c.why) {
            ASSERT_TRUE(refused);
            EXPECT_THAT(*refused, HasSubstr(c.why));
        } else {
            // The message behind the assertion is evaluated only when the assertion fails, so the
            // empty optional is not read when there is no refusal.
            EXPECT_FALSE(refused) << *refused;
            // The directory now holds a file, so the next check can pass only by recognising the
            // mark.
            EXPECT_TRUE(markSaveDir(window));
            EXPECT_FALSE(saveDirRefusal(window)) << "marked as this site's output";
        }
        // remove_all takes away a link and not what it leads to. The next case starts without out,
        // and the linked folders stay for the checks after the loop.
        std::filesystem::remove_all(dir.hostPath("out"));
    }
    EXPECT_EQ(read("victim"), "the user's own file");
    EXPECT_EQ(read("keys/images/logo.gif"), "the user's own logo");
}

// A save directory that holds a page or a picture of the site, by its name or through a link,
// would have the output written over the files the run reads: the site's own originals.
TEST_F(SaveDirCheckTest, ADirectoryThatHoldsFilesOfTheSiteIsRefused) {
    write("site/index.htm", "<IMG SRC=\"images/logo.gif\">");
    write("site/images/logo.gif", "GIF89a");
    // The resource row and the page row below tell the check which files belong to the site; lying
    // on disk under the site directory is not what is tested here.
    addEntry("site/images/logo.gif", "images/logo.gif", "site/index.htm");
    write("site/SmallVersion/pages/p.htm", "a page the site links into its earlier output");
    site().appendPage(at("site/SmallVersion/pages/p.htm"));
    // Linked is a second name for images, so a check of path text alone would not find logo.gif in
    // it.
    std::filesystem::create_directory_symlink(dir.hostPath("site/images"), dir.hostPath("site/Linked"));
    for (const std::string& text : {std::string("images"), std::string("Linked"), std::string("SmallVersion")}) {
        SCOPED_TRACE(text);
        useSaveTree(text);
        markSaveDir(window); // an earlier output of this site is no exception
        const auto refused = saveDirRefusal(window);
        ASSERT_TRUE(refused);
        EXPECT_THAT(*refused, HasSubstr("holds files of this site, which the output would overwrite.\n"
                                        "Please choose another directory."));
    }
    // A directory inside the site is fine as long as it holds none of the site's files; this one
    // does not exist yet.
    useSaveTree("Other");
    EXPECT_FALSE(saveDirRefusal(window));
}

} // namespace
} // namespace kestrim::test
