#include "rewrite/SaveDirCheck.h"

#include "rewrite/Placement.h"
#include "tests/rewrite/SiteFixture.h"

#include <gmock/gmock.h>

namespace kestrim::test {
namespace {

using ::testing::HasSubstr;

class SaveDirCheckTest : public ::testing::Test, public SiteFixture {};

// Asked only, never run: a mistake here must not write into the root.
TEST_F(SaveDirCheckTest, ARootIsRefusedHoweverItIsNamed) {
    for (const std::string& text : {std::string("/"), std::string("C:\\"), std::string("../../../../../../../../../..")}) {
        useSaveTree(text);
        const auto refused = saveDirRefusal(window);
        ASSERT_TRUE(refused) << text;
        EXPECT_THAT(*refused, HasSubstr("is the root of a drive.\nPlease choose another directory.")) << text;
    }
}

TEST_F(SaveDirCheckTest, ANameThatClimbsOutIsAFullPath) {
    useSaveTree("..\\out");
    EXPECT_EQ(placementMode(window), PlacementMode::DrivePath);
    EXPECT_EQ(resolveSaveDir(window), at("out"));
    EXPECT_FALSE(saveDirRefusal(window));
    useSaveTree("SmallVersion/../Other");
    EXPECT_EQ(placementMode(window), PlacementMode::SaveTree);
    useSaveTree("SmallVersion/../../site/x");
    EXPECT_EQ(placementMode(window), PlacementMode::SaveTree);
}

TEST_F(SaveDirCheckTest, MarkingMakesTheDirectoryThisSitesOutput) {
    write("site/index.htm", "<P>");
    write("site/SmallVersion/index.htm", "left by an earlier run");
    useSaveTree();
    EXPECT_TRUE(saveDirRefusal(window));
    EXPECT_TRUE(markSaveDir(window));
    EXPECT_FALSE(saveDirRefusal(window));
    EXPECT_FALSE(read(std::string("site/SmallVersion/") + outputMarkName).find(dir.host()) != std::string::npos)
        << "the mark does not show where the site lies";

    write("elsewhere", "a file where the save directory should be");
    useDrivePath("elsewhere");
    EXPECT_FALSE(markSaveDir(window));
    ASSERT_EQ(window.runFailures.size(), 1u);
    EXPECT_EQ(window.runFailures[0].reason, "the save directory could not be made");
}

} // namespace
} // namespace kestrim::test
