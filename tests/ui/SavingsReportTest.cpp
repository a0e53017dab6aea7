#include "tests/ui/SiteFixture.h"

#include "platform/HostPath.h"

#include <gmock/gmock.h>

namespace kestrim::test {
namespace {

class SavingsReport : public AutoSiteFixture {
protected:
    SavingsReport() {
        // Stripes one pixel wide: next to nothing for a GIF, a lot for any JPEG.
        GifOptions stripes{.width = 1000, .height = 600, .globalColours = 2};
        stripes.frames[0].indices.resize(1000 * 600);
        for (std::size_t i = 0; i < stripes.frames[0].indices.size(); ++i)
            stripes.frames[0].indices[i] = static_cast<std::uint8_t>(i % 2);
        writeGif(dir.hostPath("site/images/stripes.gif"), stripes);
        dir.write("site/index.htm", originals.at("index.htm") + "<IMG SRC=\"images/stripes.gif\">\n");
    }
    std::string reasonOf(const std::string& relative) const {
        const PictureResult* result = model.window.pictureResults.find(dir.path(relative));
        if (!result)
            return "not visited";
        return result->passedOver ? std::string(passOverText(*result->passedOver)) : "converted";
    }
};

TEST_F(SavingsReport, TheRunRecordsWhatItDidWithEachPicture) {
    openSite();
    ASSERT_TRUE(model.btnKestrimClick());
    EXPECT_EQ(reasonOf("site/images/trans.gif"), "transparent");
    EXPECT_EQ(reasonOf("site/images/anim.gif"), "animated");
    EXPECT_EQ(reasonOf("site/images/stripes.gif"), "larger");
    EXPECT_EQ(reasonOf("outside/far.jpg"), "outside the site");
    EXPECT_EQ(reasonOf("site/images/map.gif"), "image map");
    EXPECT_EQ(reasonOf("site/missing.gif"), "not visited");
    const PictureResult* photo = model.window.pictureResults.find(dir.path("site/images/photo.jpg"));
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->passedOver, std::nullopt);
    EXPECT_EQ(photo->replacement, dir.path("site/SmallVersion/images/photoKS.jpg"));
    EXPECT_EQ(photo->lowsrc, dir.path("site/SmallVersion/images/photoLS.jpg"));
}

TEST(PassOverText, NamesEveryReason) {
    EXPECT_EQ(passOverText(PassOverReason::NotVisiblyEqual), "not visibly equal");
    EXPECT_EQ(passOverText(PassOverReason::Larger), "larger");
}

} // namespace
} // namespace kestrim::test
