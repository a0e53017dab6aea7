/*
 * Checks how converted images are named and where they are put: the KS or LS suffix, the numbered
 * name taken when a user's file is in the way, the directory each output mode gives, and the link
 * from a page to its image. Many tests walk a table of cases over real files in a temporary site
 * from SiteFixture, because several of the functions look at what lies beside the original. Where
 * a mode matters it is chosen first, resolveSaveDir then settles the save directory if the test
 * needs one, and only after that are paths asked for.
 */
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
    // An empty optional means the image has no place in the output. The placement is worked out
    // from the window at each call, so a test may change the mode between two calls and still get
    // the current one.
    std::optional<std::string> destination(std::size_t slot, bool showMessage) {
        return imageDestinationDir(window, outputPlacement(window), site().resourceTable[slot], showMessage);
    }
};

TEST_F(ImageNamingTest, NewNamesCarryThePassSuffix) {
    struct Case {
        const char* option;
        const char* path;
        const char* expected;
    } const cases[] = {
        {"replace", "C:\\site\\images\\logo.gif", "C:\\site\\images\\logoKS.jpg"},
        {"lowsrc", "C:\\site\\images\\logo.gif", "C:\\site\\images\\logoLS.jpg"},
        {"REPLACE", "C:\\site\\banner.GIF", "C:\\site\\bannerKS.jpg"},
        {"lowsrc", "C:\\site\\banner.GIF", "C:\\site\\bannerLS.jpg"},
        {"replace", "C:\\site\\pic.jpeg", "C:\\site\\picKS.jpeg"},
        {"replace", "C:\\site\\photo.JPEG", "C:\\site\\photoKS.JPEG"},
        {"replace", "C:\\site\\noext", "C:\\site\\noextKS"},
        {"replace", "C:\\www.example.com\\logo", "C:\\www.example.com\\logoKS"},
        {"", "C:\\site\\a.b.gif", "C:\\site\\a.bLS.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(newImageName(window, c.option, c.path), c.expected);
        // The name is also left in the label's tag as a side effect, so the tag and the returned
        // value must agree.
        EXPECT_EQ(window.lblsavename.tag, c.expected);
    }
}

// Without the extra -gif, lola.gif and lola.jpg would both convert to lolaKS.jpg and one result
// would overwrite the other. The neighbour is looked for on disk without regard to case, so
// BEACH.JPG affects Beach.GIF, whose extension enters the name as spelt. photo.jpeg is no clash
// because it converts to photoKS.jpeg, and a directory called sub.jpg does not count as a picture.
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
        const char* option;
        const char* file;
        const char* expected;
    } const cases[] = {
        {"replace", "site/lola.gif", "site/lola-gifKS.jpg"},
        {"lowsrc", "site/lola.gif", "site/lola-gifLS.jpg"},
        {"replace", "site/lola.jpg", "site/lolaKS.jpg"},
        {"lowsrc", "site/Beach.GIF", "site/Beach-GIFLS.jpg"},
        {"replace", "site/solo.gif", "site/soloKS.jpg"},
        {"replace", "site/photo.gif", "site/photoKS.jpg"},
        {"replace", "site/sub.gif", "site/subKS.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(convertedImageName(c.option, at(c.file)), at(c.expected));
    }
}

TEST_F(ImageNamingTest, AnEarlierRunsNewFilesAreKnownByTheOriginalBesideThem) {
    for (const char* file : {"logo.gif", "lola.gif", "lola.jpg", "Photo.JPEG", "tricks.jpg", "KS.jpg", "sub/a.gif"})
        write("site/" + std::string(file), "x");
    // Undoing the name has to lead to an original in the same directory: logoKS.jpg leads to
    // logo.gif, lola-gifKS.jpg to lola.gif. logoKS.jpeg fails because a gif converts to .jpg,
    // sub/logoKS.jpg because logo.gif lies one level up, and KS.jpg because nothing is left before
    // the suffix. tricks.jpg ends in the suffix letters when case is ignored, but has no original
    // called tric. Apart from tricks.jpg and KS.jpg the names asked about are not on disk, so the
    // answer rests on the name and the original.
    struct Case {
        const char* file;
        bool earlier;
    } const cases[] = {
        {"logoKS.jpg", true},       {"logoLS.jpg", true},      {"LOGOks.JPG", true},
        {"lola-gifKS.jpg", true},   {"lola-gifLS.jpg", true},  {"lolaKS.jpg", true},
        {"PhotoKS.JPEG", true},     {"photoLS.jpeg", true},    {"logoKS.jpeg", false},
        {"logoKSKS.jpg", false},    {"logoKS.gif", false},     {"tricks.jpg", false},
        {"KS.jpg", false},          {"sub/logoKS.jpg", false}, {"sub/aKS.jpg", true},
        {"nameKS.jpg", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(isEarlierRunFile(at("site/" + std::string(c.file))), c.earlier);
    }
}

TEST_F(ImageNamingTest, NumberedNamesOfAnEarlierRunAreKnownByTheirStamp) {
    for (const char* file : {"photo.jpg", "logo.gif", "lola.gif", "lola.jpg"})
        write("site/" + std::string(file), "x");
    // The first four have names an earlier run could have given. The other four are stamped as
    // well, so only the name can reject them: a leading zero, no digits, no original called other,
    // and the number 1000.
    for (const char* file : {"photoKS-1.jpg", "photoLS-12.jpg", "logoKS-3.jpg", "lola-gifLS-2.jpg",
                             "photoKS-01.jpg", "photoKS-.jpg", "otherKS-1.jpg", "photoKS-1000.jpg"})
        writeStamped("site/" + std::string(file));
    // The name is well formed and photo.jpg lies beside it, but the stamp is absent, so the file
    // counts as the user's.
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
        EXPECT_EQ(isEarlierRunFile(at("site/" + std::string(c.file))), c.earlier);
    }
}

// A file of the new name that this program did not write is the user's: neither written over nor,
// in a save tree, copied over the converted file later.
TEST_F(ImageNamingTest, ConvertedFilesTakeANameNoFileOfTheUsersHas) {
    for (const char* file : {"photo.jpg", "logo.gif", "full.jpg"})
        write("site/" + std::string(file), "original");
    write("site/photoKS.jpg", "the user's own picture");
    // A stamped file is this program's own output, so its name may be taken again: the second case
    // gets photoLS.jpg without a number.
    writeStamped("site/photoLS.jpg");
    write("site/logoKS.jpg", "the user's");
    // With logoKS.jpg and logoKS-1.jpg both taken, the count goes on to logoKS-2.jpg.
    write("site/logoKS-1.jpg", "the user's too");
    write("site/full.jpg", "original");
    write("site/fullKS.jpg", "the user's");
    // Uses up the numbers as far as the limit, so the last case must give no target rather than
    // overwrite a file.
    for (int n = 1; n <= maxNumberedImageNames; ++n)
        write("site/fullKS-" + std::to_string(n) + ".jpg", "the user's");
    dir.makeDir("site/SmallVersion");
    write("site/SmallVersion/photoLS.jpg", "a copy of a user's picture");
    // A user's file beside the original also blocks its name in the save tree. The third case
    // therefore passes over photoKS.jpg, though SmallVersion holds no such file, and settles on
    // photoKS-1.jpg, which exists but bears the stamp.
    writeStamped("site/SmallVersion/photoKS-1.jpg");
    struct Case {
        const char* option;
        const char* original;
        const char* dir;
        const char* expected; // "" when no name is free
    } const cases[] = {
        {"replace", "site/photo.jpg", "site", "site/photoKS-1.jpg"},
        {"lowsrc", "site/photo.jpg", "site", "site/photoLS.jpg"},
        {"replace", "site/photo.jpg", "site/SmallVersion", "site/SmallVersion/photoKS-1.jpg"},
        {"lowsrc", "site/photo.jpg", "site/SmallVersion", "site/SmallVersion/photoLS-1.jpg"},
        {"replace", "site/logo.gif", "site", "site/logoKS-2.jpg"},
        {"lowsrc", "site/logo.gif", "site/SmallVersion", "site/SmallVersion/logoLS.jpg"},
        {"replace", "site/full.jpg", "site", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.original + " in " + c.dir);
        const auto target = convertedImageTarget(c.option, at(c.original), at(c.dir));
        // An empty expectation is compared as it stands, because at() would turn it into a path in
        // the temporary directory.
        EXPECT_EQ(target.value_or(""), *c.expected ? at(c.expected) : "");
    }
}

TEST_F(ImageNamingTest, SaveTreePathMirrorsOrRefuses) {
    useSaveTree();
    resolveSaveDir(window);
    EXPECT_EQ(saveTreePath(window, at("site/images/logo.gif")), at("site/SmallVersion/images/logo.gif"));
    EXPECT_TRUE(desktop.messages.empty());

    EXPECT_EQ(saveTreePath(window, at("other/logo.gif")), "");
    // This path starts below site, but its two .. steps climb out to x.gif, so a plain prefix
    // comparison would let it through. Both refusals return an empty path and add one message.
    EXPECT_EQ(saveTreePath(window, at("site/a/../../x.gif")), "");
    ASSERT_EQ(desktop.messages.size(), 2u);
    EXPECT_EQ(desktop.messages[0].caption, "Kestrim Filepath Error");
    EXPECT_EQ(desktop.messages[0].text,
              "The image logo.gif is not in a subdirectory of the current HTML directory.  Kestrim cannot bust "
              "this image.  You may wish to alter the location of this image and rebust this project, or "
              "compress this image manually with a third party graphics product.");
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
        EXPECT_EQ(drivePathImageDir(window, outputPlacement(window), site().resourceTable[slot]), expected);
        // The destination is the same directory without its trailing separator, so out/images/
        // becomes out/images, and an outside image has no destination.
        EXPECT_EQ(destination(slot, false).value_or(""),
                  expected.empty() ? "" : expected.substr(0, expected.size() - 1));
    }
    EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(ImageNamingTest, DestinationFollowsTheMode) {
    const std::size_t inside = addEntry("site/images/a.gif", "images/a.gif", "site/index.htm");
    const std::size_t outside = addEntry("other/b.gif", "../other/b.gif", "site/index.htm");
    useOverwrite();
    resolveSaveDir(window);
    // The fallback is a string that no expected directory equals, so a missing destination fails
    // the comparison.
    EXPECT_EQ(destination(inside, true).value_or("?"), at("site/images"));
    EXPECT_FALSE(destination(outside, false));
    useSaveTree();
    resolveSaveDir(window);
    EXPECT_EQ(destination(inside, true).value_or("?"), at("site/SmallVersion/images"));
    EXPECT_FALSE(destination(outside, true));
    // Only the refusal with showMessage set was reported; the one in overwrite mode stayed silent.
    EXPECT_EQ(desktop.messages.size(), 1u);
    // In save-tree mode a blank save directory leaves even an image inside the site without a
    // destination.
    window.txtsavedir.text.clear();
    EXPECT_FALSE(destination(inside, false));
}

// The link is the directory part alone, with one ../ for each page directory left behind, so
// site/sub/deep to site gives ../../. It is empty when page and image share a directory, and ./
// steps drop out. SUB and sub are one directory only where the platform's path comparison folds
// case, so that expectation is picked at run time.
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
        EXPECT_EQ(imageLinkDir(site().resourceTable[slot]), c.link);
    }
}

// The result is relative to the index page, not to the page that shows the image: logo.gif on
// site/sub/p.htm becomes sub/logoKS.jpg. The label's tag receives the same name.
TEST_F(ImageNamingTest, IndexRelativeNamesGoThroughThePageDirectory) {
    const std::size_t top = addEntry("site/images/logo.gif", "images/logo.gif", "site/index.htm");
    EXPECT_EQ(indexRelativeName(window, site().resourceTable[top], at("site/images/logoKS.jpg")), "images/logoKS.jpg");
    EXPECT_EQ(window.lblsavename.tag, "images/logoKS.jpg");
    const std::size_t sub = addEntry("site/sub/logo.gif", "logo.gif", "site/sub/p.htm");
    EXPECT_EQ(indexRelativeName(window, site().resourceTable[sub], at("site/sub/logoKS.jpg")), "sub/logoKS.jpg");
}

} // namespace
} // namespace kestrim::test
