#include "rewrite/DisplayedSizes.h"

#include "tests/rewrite/SiteFixture.h"

#include <gtest/gtest.h>

namespace kestrim::test {
namespace {

TEST(DisplayedSizes, ATagGivesASizeOnlyWithBothSidesInWholePixels) {
    // Attribute names must match as a whole, so BORDERWIDTH and DATA-HEIGHT do not count. Letter
    // case, quotes, order and spaces around the equals sign make no difference.
    const struct {
        const char* tag;
        std::optional<PixelSize> size;
    } cases[] = {
        {"<IMG SRC=a.jpg WIDTH=400 HEIGHT=300>", PixelSize{400, 300}},
        {"<img height = \"300\" src=a.jpg width='400'>", PixelSize{400, 300}},
        {"<IMG SRC=a.jpg WIDTH=400>", std::nullopt},
        {"<IMG SRC=a.jpg WIDTH=50% HEIGHT=300>", std::nullopt},
        {"<IMG SRC=a.jpg WIDTH=\"\" HEIGHT=300>", std::nullopt},
        {"<IMG SRC=a.jpg WIDTH=0 HEIGHT=300>", std::nullopt},
        {"<IMG SRC=a.jpg BORDERWIDTH=400 DATA-HEIGHT=300>", std::nullopt},
        {"<A HREF=a.jpg>", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tagPixelSize(c.tag), c.size) << c.tag;
}

TEST(DisplayedSizes, TwiceTheShownSizeNeverLargerThanThePicture) {
    const struct {
        PixelSize natural, shown;
        std::optional<PixelSize> fitted;
    } cases[] = {
        {{1600, 1200}, {400, 300}, PixelSize{800, 600}},
        {{1600, 1200}, {1000, 750}, std::nullopt}, // twice would be larger than the picture
        {{1600, 1200}, {800, 600}, std::nullopt},
        {{1600, 1200}, {400, 100}, PixelSize{800, 600}}, // squeezed: the larger side's need decides
        {{1600, 1200}, {100, 300}, PixelSize{800, 600}},
        {{1601, 1201}, {200, 150}, PixelSize{400, 300}},
        {{3000, 10}, {100, 1}, PixelSize{600, 2}}, // the proportions kept
    };
    for (const auto& c : cases)
        EXPECT_EQ(fittedSize(c.natural, c.shown), c.fitted) << c.shown.width << "x" << c.shown.height;
}

class DisplayedSizesOfSite : public ::testing::Test, public SiteFixture {};

TEST_F(DisplayedSizesOfSite, OneFileServesTheLargestShowingOfEveryPage) {
    write("site/index.htm",
          "<IMG SRC=a.jpg WIDTH=400 HEIGHT=300><IMG SRC=b.jpg WIDTH=40 HEIGHT=30>"
          "<IMG SRC=c.jpg WIDTH=40 HEIGHT=30><!-- <IMG SRC=d.jpg> --><IMG SRC=d.jpg WIDTH=9 HEIGHT=9>");
    write("site/more.htm", "<IMG SRC=a.jpg WIDTH=1000 HEIGHT=750><IMG SRC=b.jpg HEIGHT=30 WIDTH=40>"
                           "<A HREF=\"c.jpg\">big</A>");
    for (const char* page : {"site/index.htm", "site/more.htm"})
        for (const char* image : {"a.jpg", "b.jpg", "c.jpg"})
            addEntry(std::string("site/") + image, image, page);
    addEntry("site/d.jpg", "d.jpg", "site/index.htm");
    addEntry("site/e.jpg", "e.jpg", "site/index.htm", ResourceKind::Image, false);
    const DisplayedSizes sizes = DisplayedSizes::of(site, disk);
    EXPECT_EQ(sizes.largest(at("site/a.jpg")), (PixelSize{1000, 750}));
    EXPECT_EQ(sizes.largest(at("site/b.jpg")), (PixelSize{40, 30}));
    EXPECT_EQ(sizes.largest(at("site/c.jpg")), std::nullopt);      // linked to: shown at its own size
    EXPECT_EQ(sizes.largest(at("site/d.jpg")), (PixelSize{9, 9})); // the commented-out tag does not count
    EXPECT_EQ(sizes.largest(at("site/e.jpg")), std::nullopt);
}

} // namespace
} // namespace kestrim::test
