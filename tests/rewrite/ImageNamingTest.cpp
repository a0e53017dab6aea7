#include "rewrite/ImageNaming.h"

#include "platform/PathCompare.h"
#include "rewrite/Placement.h"
#include "tests/rewrite/SiteFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kestrim::test {
namespace {

class ImageNamingTest : public ::testing::Test, public SiteFixture {
protected:
    std::optional<std::string> destination(std::size_t slot) const {
        return imageDestinationDir(run.placement, site.resourceTable[slot]);
    }
};

TEST_F(ImageNamingTest, NewNamesCarryThePassSuffix) {
    struct Case {
        PassKind pass;
        const char* path;
        const char* expected;
    } const cases[] = {
        {PassKind::Replace, "C:\\site\\images\\logo.gif", "C:\\site\\images\\logoKS.jpg"},
        {PassKind::LowSrc, "C:\\site\\images\\logo.gif", "C:\\site\\images\\logoLS.jpg"},
        {PassKind::Replace, "C:\\site\\banner.GIF", "C:\\site\\bannerKS.jpg"},
        {PassKind::LowSrc, "C:\\site\\banner.GIF", "C:\\site\\bannerLS.jpg"},
        {PassKind::Replace, "C:\\site\\pic.jpeg", "C:\\site\\picKS.jpeg"},
        {PassKind::Replace, "C:\\site\\photo.JPEG", "C:\\site\\photoKS.JPEG"},
        {PassKind::Replace, "C:\\site\\noext", "C:\\site\\noextKS"},
        {PassKind::Replace, "C:\\www.example.com\\logo", "C:\\www.example.com\\logoKS"},
        {PassKind::LowSrc, "C:\\site\\a.b.gif", "C:\\site\\a.bLS.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(convertedImageName(disk, c.pass, c.path), c.expected);
    }
}

TEST_F(ImageNamingTest, AGifBesideAJpegOfItsStemKeepsItsExtensionInTheNewNames) {
    write("site/lola.gif", "g");
    write("site/lola.jpg", "j");
    write("site/Beach.GIF", "g");
    write("site/BEACH.JPG", "j");
    write("site/solo.gif", "g");
    write("site/photo.gif", "g");
    write("site/photo.jpeg", "j");
    dir.makeDir("site/sub.jpg");
    write("site/sub.gif", "g");
    struct Case {
        PassKind pass;
        const char* file;
        const char* expected;
    } const cases[] = {
        {PassKind::Replace, "site/lola.gif", "site/lola-gifKS.jpg"},
        {PassKind::LowSrc, "site/lola.gif", "site/lola-gifLS.jpg"},
        {PassKind::Replace, "site/lola.jpg", "site/lolaKS.jpg"},
        {PassKind::LowSrc, "site/Beach.GIF", "site/Beach-GIFLS.jpg"},
        {PassKind::Replace, "site/solo.gif", "site/soloKS.jpg"},
        {PassKind::Replace, "site/photo.gif", "site/photoKS.jpg"},
        {PassKind::Replace, "site/sub.gif", "site/subKS.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(convertedImageName(disk, c.pass, at(c.file)), at(c.expected));
    }
}

TEST_F(ImageNamingTest, AnEarlierRunsNewFilesAreKnownByTheOriginalBesideThem) {
    for (const char* file : {"logo.gif", "lola.gif", "lola.jpg", "Photo.JPEG", "tricks.jpg", "KS.jpg", "sub/a.gif"})
        write("site/" + std::string(file), "x");
    struct Case {
        const char* file;
        bool earlier;
    } const cases[] = {
        {"logoKS.jpg", true},     {"logoLS.jpg", true},      {"LOGOks.JPG", true},   {"lola-gifKS.jpg", true},
        {"lola-gifLS.jpg", true}, {"lolaKS.jpg", true},      {"PhotoKS.JPEG", true}, {"photoLS.jpeg", true},
        {"logoKS.jpeg", false},   {"logoKSKS.jpg", false},   {"logoKS.gif", false},  {"tricks.jpg", false},
        {"KS.jpg", false},        {"sub/logoKS.jpg", false}, {"sub/aKS.jpg", true},  {"nameKS.jpg", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(isEarlierRunFile(disk, at("site/" + std::string(c.file))), c.earlier);
    }
}

TEST_F(ImageNamingTest, NumberedNamesOfAnEarlierRunAreKnownByTheirStamp) {
    for (const char* file : {"photo.jpg", "logo.gif", "lola.gif", "lola.jpg"})
        write("site/" + std::string(file), "x");
    for (const char* file : {"photoKS-1.jpg", "photoLS-12.jpg", "logoKS-3.jpg", "lola-gifLS-2.jpg", "photoKS-01.jpg",
                             "photoKS-.jpg", "otherKS-1.jpg", "photoKS-1000.jpg"})
        writeStamped("site/" + std::string(file));
    write("site/photoKS-2.jpg", "a user's picture");
    struct Case {
        const char* file;
        bool earlier;
    } const cases[] = {
        {"photoKS-1.jpg", true},    {"photoLS-12.jpg", true}, {"logoKS-3.jpg", true},
        {"lola-gifLS-2.jpg", true}, {"photoKS-2.jpg", false}, {"photoKS-01.jpg", false},
        {"photoKS-.jpg", false},    {"otherKS-1.jpg", false}, {"photoKS-1000.jpg", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(isEarlierRunFile(disk, at("site/" + std::string(c.file))), c.earlier);
    }
}

// A file of the new name that this program did not write is the user's: neither written over nor,
// in a save tree, copied over the converted file later.
TEST_F(ImageNamingTest, ConvertedFilesTakeANameNoFileOfTheUsersHas) {
    for (const char* file : {"photo.jpg", "logo.gif", "full.jpg"})
        write("site/" + std::string(file), "original");
    write("site/photoKS.jpg", "the user's own picture");
    writeStamped("site/photoLS.jpg");
    write("site/logoKS.jpg", "the user's");
    write("site/logoKS-1.jpg", "the user's too");
    write("site/full.jpg", "original");
    write("site/fullKS.jpg", "the user's");
    for (int n = 1; n <= maxNumberedImageNames; ++n)
        write("site/fullKS-" + std::to_string(n) + ".jpg", "the user's");
    dir.makeDir("site/SmallVersion");
    write("site/SmallVersion/photoLS.jpg", "a copy of a user's picture");
    writeStamped("site/SmallVersion/photoKS-1.jpg");
    struct Case {
        PassKind pass;
        const char* original;
        const char* dir;
        const char* expected; // "" when no name is free
    } const cases[] = {
        {PassKind::Replace, "site/photo.jpg", "site", "site/photoKS-1.jpg"},
        {PassKind::LowSrc, "site/photo.jpg", "site", "site/photoLS.jpg"},
        {PassKind::Replace, "site/photo.jpg", "site/SmallVersion", "site/SmallVersion/photoKS-1.jpg"},
        {PassKind::LowSrc, "site/photo.jpg", "site/SmallVersion", "site/SmallVersion/photoLS-1.jpg"},
        {PassKind::Replace, "site/logo.gif", "site", "site/logoKS-2.jpg"},
        {PassKind::LowSrc, "site/logo.gif", "site/SmallVersion", "site/SmallVersion/logoLS.jpg"},
        {PassKind::Replace, "site/full.jpg", "site", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pass == PassKind::Replace ? "replace " : "lowsrc ") + c.original + " in " + c.dir);
        const auto target = convertedImageTarget(disk, c.pass, at(c.original), at(c.dir));
        EXPECT_EQ(target.value_or(""), *c.expected ? at(c.expected) : "");
    }
}

// An image outside the index directory has no place in the save tree; the conversion tells the
// user so (OutsideImage).
TEST_F(ImageNamingTest, SaveTreeImagesMirrorTheirPlaceOrHaveNone) {
    useSaveTree();
    const std::size_t inside = addEntry("site/images/logo.gif", "images/logo.gif", "site/index.htm");
    const std::size_t outside = addEntry("other/logo.gif", "../other/logo.gif", "site/index.htm");
    const std::size_t climbing = addEntry("site/a/../../x.gif", "a/../../x.gif", "site/index.htm");
    EXPECT_EQ(destination(inside).value_or("?"), at("site/SmallVersion/images"));
    EXPECT_FALSE(destination(outside));
    EXPECT_FALSE(destination(climbing));
    EXPECT_FALSE(imageDestinationDir(run.placement, ResourceEntry{})) << "an empty row";
    EXPECT_FALSE(exists("site/SmallVersion"));
}

TEST_F(ImageNamingTest, DrivePathImagesStayBelowTheSaveDirectory) {
    useDrivePath("out");
    struct Case {
        const char* image;
        const char* reference;
        const char* page;
        const char* expected; // relative to the temporary directory; "" outside
    } const cases[] = {
        {"site/images/a.gif", "images/a.gif", "site/index.htm", "out/images/"},
        {"site/a.gif", "a.gif", "site/index.htm", "out/"},
        {"site/images/a.gif", "../images/a.gif", "site/sub/p.htm", "out/images/"},
        {"site/sub/img/a.gif", "img/a.gif", "site/sub/p.htm", "out/sub/img/"},
        {"x.gif", "../x.gif", "site/index.htm", ""},
        {"site/../../x.gif", "../../x.gif", "site/index.htm", ""},
        {"site/img/../../../x.gif", "img/../../../x.gif", "site/index.htm", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        const std::size_t slot = addEntry(c.image, c.reference, c.page);
        const std::string expected = *c.expected ? at(c.expected) : "";
        EXPECT_EQ(destination(slot).value_or(""), expected.empty() ? "" : expected.substr(0, expected.size() - 1));
    }
}

TEST_F(ImageNamingTest, DestinationFollowsTheMode) {
    const std::size_t inside = addEntry("site/images/a.gif", "images/a.gif", "site/index.htm");
    const std::size_t outside = addEntry("other/b.gif", "../other/b.gif", "site/index.htm");
    useOverwrite();
    EXPECT_EQ(destination(inside).value_or("?"), at("site/images"));
    EXPECT_FALSE(destination(outside));
    useSaveTree();
    EXPECT_EQ(destination(inside).value_or("?"), at("site/SmallVersion/images"));
    EXPECT_FALSE(destination(outside));
    useNoOutput();
    EXPECT_FALSE(destination(inside));
}

TEST_F(ImageNamingTest, LinksRunFromThePageToTheImage) {
    struct Case {
        const char* page;
        const char* image;
        const char* link;
    } const cases[] = {
        {"site/index.htm", "site/images/a.gif", "images/"},
        {"site/sub/deep/p.htm", "site/a.gif", "../../"},
        {"site/index.htm", "site/a.gif", ""},
        {"site/sub/p.htm", "site/images/a.gif", "../images/"},
        {"site/sub/deep/p.htm", "site/images/x/a.gif", "../../images/x/"},
        {"site/SUB/p.htm", "site/sub/img/a.gif", platform::pathCompareFolds() ? "img/" : "../sub/img/"},
        {"site/aa/p.htm", "site/bb/a.gif", "../bb/"},
        {"site/index.htm", "site/./images/a.gif", "images/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " -> " + c.image);
        const std::size_t slot = addEntry(c.image, "ref", c.page);
        EXPECT_EQ(imageLinkDir(disk, site.resourceTable[slot]), c.link);
    }
}

TEST_F(ImageNamingTest, IndexRelativeNamesGoThroughThePageDirectory) {
    const std::size_t top = addEntry("site/images/logo.gif", "images/logo.gif", "site/index.htm");
    const auto name = [&](std::size_t slot, const char* path) {
        return indexRelativeName(disk, site.indexDir, site.resourceTable[slot], at(path));
    };
    EXPECT_EQ(name(top, "site/images/logoKS.jpg"), "images/logoKS.jpg");
    const std::size_t sub = addEntry("site/sub/logo.gif", "logo.gif", "site/sub/p.htm");
    EXPECT_EQ(name(sub, "site/sub/logoKS.jpg"), "sub/logoKS.jpg");
}

} // namespace
} // namespace kestrim::test
