/*
 * Checks how img tags are wrapped in a picture element with further sources, and how picture
 * elements are taken out again. Both halves work on a table: a row's page is loaded into a
 * ShieldedPage, the call edits it in place, and the text is read back and compared. Both tables
 * use the same opening markup, so removal is also tried on an element of the form that wrapping
 * produces.
 */
#include "rewrite/PictureElements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrim {
namespace {

// The order is part of the expected result, since a browser takes the first source whose type it
// supports: AVIF is tried before WebP.
const std::vector<PictureSource> bothSources{{NextFormat::Avif, "a.avif"}, {NextFormat::Webp, "a.webp"}};
const std::string bothOpening =
    "<picture><source type=\"image/avif\" srcset=\"a.avif\"><source type=\"image/webp\" srcset=\"a.webp\">";

struct OfferCase {
    const char* name;
    std::string page;
    std::string link;
    std::vector<PictureSource> sources;
    std::string expected;
    // The number of tags wrapped, which is what offerSources returns; 0 goes with a page that
    // stays as it was.
    std::size_t wrapped;
};

class OfferSources : public ::testing::TestWithParam<OfferCase> {};

TEST_P(OfferSources, WrapsTheImgTagsThatShowTheLink) {
    const OfferCase& c = GetParam();
    ShieldedPage page(c.page);
    // Folded lets the link a.jpg match SRC='A.JPG' too, so the page of the second row gives 2.
    EXPECT_EQ(offerSources(page, c.link, c.sources, ReferenceCase::Folded), c.wrapped);
    EXPECT_EQ(page.page(), c.expected);
}

// In srcset a blank ends an address, a comma separates candidates and a quote would close the
// attribute, so my pics/a,"1.webp is written as my%20pics/a%2C%221.webp, while the IMG tag keeps
// its blank. Row names become part of the test names and may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, OfferSources,
    ::testing::Values(
        OfferCase{"SourcesInTheirOrderAroundTheTagAsItIs", "x<IMG SRC=\"a.jpg\" ALT=\"a 3k\">y", "a.jpg", bothSources,
                  "x" + bothOpening + "<IMG SRC=\"a.jpg\" ALT=\"a 3k\"></picture>y", 1},
        OfferCase{"EveryTagOfTheLinkAnyCase", "<img src=a.jpg><p><IMG WIDTH=4 SRC='A.JPG'>", "a.jpg",
                  {{NextFormat::Webp, "a.webp"}},
                  "<picture><source type=\"image/webp\" srcset=\"a.webp\"><img src=a.jpg></picture><p>"
                  "<picture><source type=\"image/webp\" srcset=\"a.webp\"><IMG WIDTH=4 SRC='A.JPG'></picture>",
                  2},
        OfferCase{"AnOfferedTagIsNotWrappedAgain",
                  bothOpening + "<IMG SRC=\"a.jpg\"></picture>", "a.jpg", bothSources,
                  bothOpening + "<IMG SRC=\"a.jpg\"></picture>", 0},
        OfferCase{"OnlyTheSrcOfAnImgCounts",
                  "<IMG SRC=b.jpg LOWSRC=a.jpg><A HREF=a.jpg>a</A><BODY BACKGROUND=a.jpg>", "a.jpg", bothSources,
                  "<IMG SRC=b.jpg LOWSRC=a.jpg><A HREF=a.jpg>a</A><BODY BACKGROUND=a.jpg>", 0},
        OfferCase{"ATagInACommentIsLeft", "<!-- <IMG SRC=a.jpg> -->", "a.jpg", bothSources,
                  "<!-- <IMG SRC=a.jpg> -->", 0},
        OfferCase{"BlanksCommasAndQuotesOfALinkAreEscapedInSrcset", "<IMG SRC=\"my pics/a.jpg\">", "my pics/a.jpg",
                  {{NextFormat::Webp, "my pics/a,\"1.webp"}},
                  "<picture><source type=\"image/webp\" srcset=\"my%20pics/a%2C%221.webp\"><IMG SRC=\"my pics/a.jpg\">"
                  "</picture>",
                  1},
        OfferCase{"NoSourcesNoChange", "<IMG SRC=a.jpg>", "a.jpg", {}, "<IMG SRC=a.jpg>", 0}),
    [](const ::testing::TestParamInfo<OfferCase>& param) { return param.param.name; });

struct RemoveCase {
    const char* name;
    std::string page;
    std::string expected;
};

class RemovePictures : public ::testing::TestWithParam<RemoveCase> {};

TEST_P(RemovePictures, TakesEachElementOutWhole) {
    const RemoveCase& c = GetParam();
    ShieldedPage page(c.page);
    // The return value tells whether the page changed, so the expected answer follows from the
    // row's two texts and needs no field.
    EXPECT_EQ(removePictureElements(page), c.page != c.expected);
    EXPECT_EQ(page.page(), c.expected);
}

// An element without its closing tag has no known end and stays whole. The closing tag may hold a
// blank, as in "</Picture >", but a longer name such as "pictures" is another tag.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemovePictures,
    ::testing::Values(
        RemoveCase{"OursWithItsSourcesAndImg", "a" + bothOpening + "<IMG SRC=a.jpg></picture>b", "ab"},
        RemoveCase{"AnAuthorsInAnyCase", "<PICTURE>\n<SOURCE SRCSET=x.png>\n<IMG SRC=y.jpg>\n</Picture >z", "z"},
        RemoveCase{"OneAfterAnother", "<picture><img src=1></picture>-<picture><img src=2></picture>", "-"},
        RemoveCase{"AnUnclosedElementIsLeft", "<picture><img src=1>", "<picture><img src=1>"},
        RemoveCase{"OtherTagsOfTheNameStartAreLeft", "<pictures>x</pictures>", "<pictures>x</pictures>"}),
    [](const ::testing::TestParamInfo<RemoveCase>& param) { return param.param.name; });

} // namespace
} // namespace kestrim
