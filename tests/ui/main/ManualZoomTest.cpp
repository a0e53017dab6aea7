#include "tests/support/ImageFixtures.h"
#include "tests/ui/MainWindowFixture.h"

// The scale at which the two previews of a manual walk draw their pictures: fitted whole into the
// views, at 100 %, or zoomed by Ctrl and the wheel, and the spot both views show.
namespace kestrim::test {
namespace {

// Where an engine draws its picture: left, top, width and height.
struct Place {
    double left, top, width, height;
    bool operator==(const Place&) const = default;
};

void PrintTo(const Place& p, std::ostream* out) {
    *out << "(" << p.left << ", " << p.top << ", " << p.width << " x " << p.height << ")";
}

class ManualZoom : public MainWindowFixture {
protected:
    ManualZoom() {
        dir.makeDir("site");
        writeJpeg(dir.hostPath("site/photo.jpg"), {.width = 400, .height = 300, .quality = 95});
        writeJpeg(dir.hostPath("site/second.jpg"), {.width = 200, .height = 150, .quality = 95});
        dir.write("site/index.htm", "<IMG SRC=photo.jpg><IMG SRC=second.jpg>");
        load();
        model.standard.markSizeChange("1");
    }
    void start() {
        model.openPathClick(dir.hostPath("site/index.htm")); // every picture selected again
        model.btnManualClick();
        ASSERT_TRUE(tab.walking());
    }
    static Place placeOf(const imaging::ImagingEngine& lead) {
        return {lead.ViewLeft, lead.ViewTop, lead.ViewWidth, lead.ViewHeight};
    }
    void expectBoth(const Place& place) {
        EXPECT_EQ(placeOf(tab.Lead1), place);
        EXPECT_EQ(placeOf(tab.Lead2), place);
    }
    ManualTab& tab = model.manual;
};

TEST_F(ManualZoom, EachPictureStartsWholeInItsViewAtOneScaleForBoth) {
    struct Case {
        int roomWidth, roomHeight;
        double width, height; // of the 400 x 300 photo as drawn
        const char* scale;
    } const cases[] = {
        {100, 100, 100, 75, "Scale: 25 %"},   {200, 60, 80, 60, "Scale: 20 %"},
        {400, 300, 400, 300, "Scale: 100 %"}, {1000, 900, 400, 300, "Scale: 100 %"}, // never enlarged
        {0, 0, 400, 300, "Scale: 100 %"},     // a view not laid out yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        tab.previewResized(c.roomWidth, c.roomHeight);
        start();
        expectBoth({0, 0, c.width, c.height});
        EXPECT_EQ(tab.lblzoom.caption, c.scale);
        EXPECT_FALSE(tab.chkactualsize.checked);
        tab.endWalk();
        EXPECT_EQ(tab.lblzoom.caption, "");
    }
}

TEST_F(ManualZoom, FittedPicturesFollowTheViewsAndZoomedOnesKeepTheirScale) {
    tab.previewResized(100, 100);
    start();
    tab.previewResized(200, 200);
    expectBoth({0, 0, 200, 150});
    tab.actualSizeClick(true);
    tab.previewScrolled(250, 100); // the far right and bottom of the picture at 100 %
    tab.previewResized(300, 250);
    expectBoth({-100, -50, 400, 300}); // as far as the larger view lets it scroll
}

// The spot in the middle of the views stays there: the picture fitted at 25 % shows its spot
// (200, 150) at the middle of a 100 x 100 view.
TEST_F(ManualZoom, TheToggleShowsOneHundredPercentAndFitsAgain) {
    tab.previewResized(100, 100);
    start();
    tab.actualSizeClick(true);
    EXPECT_TRUE(tab.chkactualsize.checked);
    expectBoth({-150, -100, 400, 300});
    EXPECT_EQ(tab.lblzoom.caption, "Scale: 100 %");
    tab.previewScrolled(30, 40);
    expectBoth({-30, -40, 400, 300});
    tab.actualSizeClick(false);
    expectBoth({0, 0, 100, 75});
    EXPECT_EQ(tab.lblzoom.caption, "Scale: 25 %");
}

TEST_F(ManualZoom, CtrlAndTheWheelZoomBothAboutThePointer) {
    tab.previewResized(100, 100);
    start();
    tab.actualSizeClick(true);
    tab.previewScrolled(150, 100);
    tab.previewZoomed(1, 50, 50); // the spot (200, 150) stays under the pointer
    expectBoth({-200, -137.5, 500, 375});
    EXPECT_EQ(tab.lblzoom.caption, "Scale: 125 %");
    tab.previewZoomed(-2, 50, 50); // down to 80 %, but 100 % lies on the way
    expectBoth({-150, -100, 400, 300});
    tab.previewZoomed(20, 0, 0);
    EXPECT_EQ(tab.lblzoom.caption, "Scale: 800 %");
    EXPECT_DOUBLE_EQ(tab.Lead2.ViewWidth, 3200);
    EXPECT_TRUE(tab.chkactualsize.checked);
    // Out past 100 % stops there first; as far out as the whole picture, it is fitted again and
    // follows the view once more.
    tab.previewZoomed(-30, 0, 0);
    EXPECT_EQ(tab.lblzoom.caption, "Scale: 100 %");
    tab.previewZoomed(-30, 0, 0);
    EXPECT_FALSE(tab.chkactualsize.checked);
    expectBoth({0, 0, 100, 75});
    tab.previewResized(200, 200);
    expectBoth({0, 0, 200, 150});
    // Nothing to zoom without a picture, and a wheel of no notches zooms nothing.
    tab.previewZoomed(0, 10, 10);
    expectBoth({0, 0, 200, 150});
    tab.endWalk();
    tab.previewZoomed(3, 10, 10);
    EXPECT_FALSE(tab.chkactualsize.checked);
}

TEST_F(ManualZoom, TheNextPictureKeepsTheChoiceAndStartsAtItsCorner) {
    tab.previewResized(100, 100);
    start();
    tab.actualSizeClick(true);
    tab.previewZoomed(-1, 0, 0); // 80 %
    tab.previewScrolled(40, 30);
    tab.btnnextClick();
    ASSERT_EQ(tab.lbloriginal.tag, dir.path("site/second.jpg"));
    expectBoth({0, 0, 160, 120});
    tab.endWalk();
    tab.actualSizeClick(false);
    start();
    tab.btnnextClick();
    expectBoth({0, 0, 100, 75});
}

// Another quality, or the file a page offers today's browsers, is drawn where the JPEG was.
TEST_F(ManualZoom, TheCompressedViewKeepsTheScaleAndSpotOfEachFileItShows) {
    model.modernChoices = {.webp = true};
    tab.previewResized(100, 100);
    start();
    tab.actualSizeClick(true);
    tab.previewZoomed(1, 0, 0);
    tab.previewScrolled(20, 10);
    tab.rbcompressClick(3);
    EXPECT_EQ(placeOf(tab.Lead2), placeOf(tab.Lead1));
    ASSERT_TRUE(tab.rbpreview[1].enabled);
    tab.rbpreviewClick(1);
    EXPECT_FALSE(tab.lblnextgen.caption.empty());
    expectBoth({-20, -10, 500, 375});
    tab.rbpreviewClick(0);
    expectBoth({-20, -10, 500, 375});
}

} // namespace
} // namespace kestrim::test
