#include "tests/run/RunFixture.h"

#include "tests/support/ImageFixtures.h"
#include "tests/ui/main/SiteFixture.h"

#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

// Runs over a site that earlier runs slimmed, and over pictures whose converted files would share
// a name.
namespace kestrim::test {
namespace {

class RepeatRun : public RunFixture {
protected:
    RepeatRun() {
        writeLookalikeSite(dir);
        open();
    }

    // Every file below `relative` by name, with a hash of its bytes (short failure messages).
    std::map<std::string, std::size_t> fingerprints(const std::string& relative) const {
        std::map<std::string, std::size_t> found;
        for (const auto& [name, bytes] : tree(relative))
            found[name] = std::hash<std::string>{}(bytes);
        return found;
    }
};

TEST_F(RepeatRun, AGifAndAJpegOfOneNameGetNewFilesOfTheirOwn) {
    ASSERT_TRUE(run().started);
    const auto out = tree("site/SmallVersion");
    EXPECT_NE(out.at("index.htm").find("<IMG SRC=\"img/lola-gifKS.jpg\" LOWSRC=\"img/lola-gifLS.jpg\" HEIGHT=144 "
                                       "WIDTH=78"),
              std::string::npos);
    EXPECT_NE(out.at("more.htm").find("<IMG SRC=\"img/lolaKS.jpg\" LOWSRC=\"img/lolaLS.jpg\" HEIGHT=432 WIDTH=248"),
              std::string::npos);
    for (const char* name : {"img/lola-gifKS.jpg", "img/lola-gifLS.jpg"})
        EXPECT_EQ(readJpegFacts(host("site/SmallVersion/" + std::string(name))).width, 78) << name;
    for (const char* name : {"img/lolaKS.jpg", "img/lolaLS.jpg"})
        EXPECT_EQ(readJpegFacts(host("site/SmallVersion/" + std::string(name))).width, 248) << name;
}

// The values of every SRC and LOWSRC attribute of the page's tags, and how many LOWSRC each tag holds.
struct PictureReferences {
    std::vector<std::string> values;
    std::vector<int> lowsrcsPerTag;
};

PictureReferences pictureReferences(const std::string& page) {
    PictureReferences found;
    static const std::regex tag("<[^>]*>");
    static const std::regex attribute("(lowsrc|src)\\s*=\\s*\"([^\"]*)\"", std::regex::icase);
    for (std::sregex_iterator t(page.begin(), page.end(), tag), end; t != end; ++t) {
        const std::string text = t->str();
        int lowsrcs = 0;
        for (std::sregex_iterator a(text.begin(), text.end(), attribute); a != end; ++a) {
            found.values.push_back((*a)[2]);
            lowsrcs += (*a)[1].length() == 6 ? 1 : 0;
        }
        found.lowsrcsPerTag.push_back(lowsrcs);
    }
    return found;
}

// Run again over pages the first run rewrote, the rows still name the original pictures: every
// picture of both passes is missing from its page, told in the order the passes meet them.
TEST_F(RepeatRun, ASecondOverwriteRunTellsOfEachMissingImageInTurn) {
    ASSERT_TRUE(run(overwriting()).started);
    ASSERT_TRUE(run(overwriting()).started);
    std::vector<std::string> expected;
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& [reference, page] : std::vector<std::pair<const char*, const char*>>{
                 {"img/lola.gif", "site/index.htm"},
                 {"img/logo.gif", "site/index.htm"},
                 {"img/lola.jpg", "site/more.htm"},
                 {"img/logo.gif", "site/more.htm"}})
            expected.push_back(std::string(reference) + " in " + path(page));
    std::vector<std::string> told;
    for (const auto& missing : caller.all<events::ReferenceNotFound>())
        told.push_back(missing.reference + " in " + missing.page);
    EXPECT_EQ(told, expected);
    std::vector<std::string> kinds(expected.size(), "ReferenceNotFound");
    kinds.push_back("SiteBusted");
    EXPECT_EQ(notices(caller.events), kinds);
}

TEST_F(RepeatRun, OverwritingAgainConvertsOnlyWhatIsNew) {
    ASSERT_TRUE(run(overwriting()).started);
    const auto first = fingerprints("site/img");
    ASSERT_TRUE(first.count("logoKS.jpg") && first.count("lola-gifLS.jpg") && first.count("lolaKS.jpg"));
    const std::string firstIndex = dir.read("site/index.htm");

    // The slimmed site opened and slimmed again: nothing new to do.
    open();
    ASSERT_TRUE(run(overwriting()).started);
    EXPECT_EQ(fingerprints("site/img"), first);
    EXPECT_EQ(dir.read("site/index.htm"), firstIndex);

    // One picture added to a slimmed page: it alone is converted.
    writeGif(host("site/img/new.gif"), {.width = 100, .height = 80, .globalColours = 256});
    std::string index = firstIndex;
    index.insert(index.find("</BODY>"), "<IMG SRC=\"img/new.gif\">\n");
    dir.write("site/index.htm", index);
    open();
    ASSERT_TRUE(run(overwriting()).started);
    auto third = fingerprints("site/img");
    EXPECT_TRUE(third.count("newKS.jpg") && third.count("newLS.jpg"));
    third.erase("newKS.jpg");
    third.erase("newLS.jpg");
    third.erase("new.gif");
    EXPECT_EQ(third, first) << "no earlier file converted again";
    EXPECT_NE(dir.read("site/index.htm").find("<IMG SRC=\"img/newKS.jpg\" LOWSRC=\"img/newLS.jpg\" HEIGHT=80 WIDTH=100"),
              std::string::npos);

    for (const char* page : {"site/index.htm", "site/more.htm"}) {
        SCOPED_TRACE(page);
        const PictureReferences references = pictureReferences(dir.read(page));
        for (const int lowsrcs : references.lowsrcsPerTag)
            EXPECT_LE(lowsrcs, 1);
        for (const auto& value : references.values)
            EXPECT_TRUE(dir.exists("site/" + value)) << value;
    }
    EXPECT_FALSE(dir.exists("site/SmallVersion"));
    EXPECT_THAT(notices(opening.events), ::testing::IsEmpty());
    EXPECT_THAT(notices(caller.events), ::testing::ElementsAre("SiteBusted"));
}

} // namespace
} // namespace kestrim::test
