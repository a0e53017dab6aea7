#include "scan/Resolve.h"

#include "platform/DiskFiles.h"
#include "tests/scan/ScanFixture.h"

#include <filesystem>

namespace kestrim::scan {
namespace {

using test::Row;
using test::rowsOf;

const platform::DiskFiles disk;

// A reference resolved on a page as the scan resolves it: against the page's directory.
std::string resolveOnPage(std::string_view reference, std::string_view page) {
    SiteState site;
    return resolveAgainst(reference, PageTarget(site, disk, page).base);
}

// Each record through a target of its own, so no earlier record of the same text is skipped.
void addResourceOn(SiteState& site, std::string_view reference, std::string_view page, ResourceKind kind) {
    addResource(PageTarget(site, disk, page), reference, kind);
}
void addPageOn(SiteState& site, std::string_view reference, std::string_view page) {
    addPage(PageTarget(site, disk, page), reference);
}

struct Resolution {
    const char* page;
    const char* reference;
    const char* expected;
};

class ResolveReference : public ::testing::TestWithParam<Resolution> {};

TEST_P(ResolveReference, GivesTheLocalPath) {
    const Resolution& c = GetParam();
    EXPECT_EQ(resolveOnPage(c.reference, c.page), c.expected) << c.reference << " on " << c.page;
}

// The pages need not exist: a page's directory is the text before its last separator.
INSTANTIATE_TEST_SUITE_P(
    Table, ResolveReference,
    ::testing::Values(Resolution{"C:\\site\\sub\\page.htm", "../img/a.gif", "C:\\site\\img\\a.gif"},
                      Resolution{"C:\\site\\index.htm", "img/a.gif", "C:\\site\\img\\a.gif"},
                      Resolution{"C:\\site\\index.htm", "a.gif", "C:\\site\\a.gif"},
                      Resolution{"C:\\site\\sub\\page.htm", "/img/a.gif", "C:\\site\\sub\\img\\a.gif"},
                      Resolution{"C:\\site\\sub\\page.htm", "\\img\\a.gif", "C:\\site\\sub\\img\\a.gif"},
                      Resolution{"C:\\site\\a\\b\\page.htm", "../../x/y.gif", "C:\\site\\x\\y.gif"},
                      // climbing above the root ends at the drive
                      Resolution{"C:\\index.htm", "../../a.gif", "C:\\a.gif"},
                      Resolution{"C:\\site\\index.htm", "../../../../a.gif", "C:\\a.gif"},
                      Resolution{"C:\\index.htm", "a.gif", "C:\\a.gif"},
                      // drive paths come back as they are, bar slashes and double quotes
                      Resolution{"C:\\site\\index.htm", "\"D:/pics/a.gif\"", "D:\\pics\\a.gif"},
                      Resolution{"C:\\site\\index.htm", "a:\\floppy.gif", "a:\\floppy.gif"},
                      // single quotes stay as written
                      Resolution{"C:\\site\\index.htm", "'a.gif'", "C:\\site\\'a.gif'"},
                      Resolution{"C:\\site\\index.htm", "dir/", "C:\\site\\dir\\"},
                      // "." and ".." segments and repeated separators are folded wherever they stand
                      Resolution{"C:\\site\\index.htm", "./img/a.gif", "C:\\site\\img\\a.gif"},
                      Resolution{"C:\\site\\index.htm", "./././index.htm", "C:\\site\\index.htm"},
                      Resolution{"C:\\site\\index.htm", "img//a.gif", "C:\\site\\img\\a.gif"},
                      Resolution{"C:\\site\\index.htm", "img///.//a.gif", "C:\\site\\img\\a.gif"},
                      Resolution{"C:\\site\\index.htm", "img/../a.gif", "C:\\site\\a.gif"},
                      Resolution{"C:\\site\\sub\\p.htm", "x/./../../img/a.gif", "C:\\site\\img\\a.gif"},
                      Resolution{"C:\\site\\index.htm", "a/../../../../b.gif", "C:\\b.gif"},
                      Resolution{"C:\\site\\index.htm", "./dir/./", "C:\\site\\dir\\"},
                      Resolution{"C:\\site\\index.htm", "D:/pics/./x/../a.gif", "D:\\pics\\a.gif"},
                      Resolution{"C:\\site\\index.htm", ".hidden/.a.gif", "C:\\site\\.hidden\\.a.gif"}));

// A "." or empty segment is dropped wherever it stands in a long path: at every position of the
// reference and of the page's folder.
TEST(ResolveReferenceText, DropsDotAndEmptySegmentsAtEveryPosition) {
    for (std::size_t n = 1; n < 24; ++n) {
        const std::string folder = "C:\\" + std::string(n + 1, 'd');
        EXPECT_EQ(resolveAgainst(std::string(n, 'x') + "/./a.gif", "C:\\site"), "C:\\site\\" + std::string(n, 'x') + "\\a.gif")
            << n;
        EXPECT_EQ(resolveAgainst(std::string(n, 'x') + "//a.gif", "C:\\site"), "C:\\site\\" + std::string(n, 'x') + "\\a.gif")
            << n;
        EXPECT_EQ(resolveAgainst("a.gif", folder + "\\.\\e"), folder + "\\e\\a.gif") << n;
        EXPECT_EQ(resolveAgainst("a.gif", folder + "\\\\e"), folder + "\\e\\a.gif") << n;
        EXPECT_EQ(resolveAgainst("a.gif", folder + "\\x\\..\\e"), folder + "\\e\\a.gif") << n;
        EXPECT_EQ(resolveAgainst(std::string(n, 'y') + ".gif", folder), folder + "\\" + std::string(n, 'y') + ".gif") << n;
    }
}

// A relative reference is read as text: a same-named directory in the process's current
// directory must not change its directory part.
TEST(ResolveReferenceText, IgnoresTheCurrentDirectory) {
    test::TempDir cwd;
    cwd.makeDir("img/a.gif");
    const auto saved = std::filesystem::current_path();
    std::filesystem::current_path(cwd.host());
    const std::string resolved = resolveOnPage("img/a.gif", "C:\\site\\index.htm");
    std::filesystem::current_path(saved);
    EXPECT_EQ(resolved, "C:\\site\\img\\a.gif");
}

TEST(AddResource, RecordsOncePerFileAndPage) {
    SiteState site;
    site.currentPage = "C:\\site\\index.htm";
    addResourceOn(site, "img/a.gif", "C:\\site\\index.htm", ResourceKind::Image);
    addResourceOn(site, "img\\a.gif", "c:\\site\\index.htm", ResourceKind::Image); // same file, other spelling
    site.currentPage = "C:\\site\\sub\\p.htm";
    addResourceOn(site, "../img/a.gif", "C:\\site\\sub\\p.htm", ResourceKind::Applet);
    EXPECT_EQ(rowsOf(site),
              (std::vector<Row>{{"C:\\site\\img\\a.gif", "img/a.gif", "C:\\site\\index.htm", ResourceKind::Image},
                                {"C:\\site\\img\\a.gif", "../img/a.gif", "C:\\site\\sub\\p.htm", ResourceKind::Applet}}));
}

// A NUL cuts a name where the file system reads it, so "a.jpg<NUL>x" would name a.jpg itself.
TEST(AddResource, ReferencesWithControlCharactersNameNoFile) {
    SiteState site;
    site.currentPage = "C:\\site\\index.htm";
    for (const std::string& reference :
         {std::string("a.jpg\0x", 7), std::string("a\x01.gif"), std::string("a.gif\x7f"), std::string("b\n.gif")}) {
        addResourceOn(site, reference, site.currentPage, ResourceKind::Image);
        addPageOn(site, reference + ".htm", site.currentPage);
    }
    EXPECT_TRUE(rowsOf(site).empty());
    EXPECT_TRUE(test::pagesOf(site).empty());
}

TEST(AddPage, RecordsEachPageOncePerSite) {
    SiteState site;
    addPageOn(site, "a.htm", "C:\\site\\index.htm");
    addPageOn(site, "../a.htm", "c:\\site\\sub\\p.htm");
    addPageOn(site, "b.htm", "C:\\site\\index.htm");
    EXPECT_EQ(test::pagesOf(site), (std::vector<std::string>{"C:\\site\\a.htm", "C:\\site\\b.htm"}));
    EXPECT_EQ(site.pageList.slotCount(), 4u);
}

class PercentEscapes : public test::ScanFixture {};

// A page names a file as a URL writes it. The row keeps the reference as written (the page's text
// is what the rewriting looks for); its path is the file that is there.
TEST_F(PercentEscapes, ReferencesNameTheFileOfTheirDecodedNameWhenOnlyThatExists) {
    file("images/Space Name.jpg", "x");
    file("images/100%25.gif", "a name that really holds an escape");
    file("images/100%.gif", "and the file it would decode to");
    file("my page.htm", "");
    const struct {
        const char* reference;
        const char* path; // relative to the site; as written when nothing is there
    } cases[] = {
        {"images/Space%20Name.jpg", "images/Space Name.jpg"},
        {"images/100%25.gif", "images/100%25.gif"},
        {"images/Gone%20Too.jpg", "images/Gone%20Too.jpg"},
        {"images/nul%00.jpg", "images/nul%00.jpg"},
        {"images/100%.gif", "images/100%.gif"},
    };
    const std::string page = sys("index.htm");
    site.currentPage = page;
    std::vector<Row> expected;
    for (const auto& c : cases) {
        addResourceOn(site, c.reference, page, ResourceKind::Image);
        expected.push_back({sys(c.path), c.reference, page, ResourceKind::Image});
    }
    EXPECT_EQ(rowsOf(site), expected);
    addPageOn(site, "my%20page.htm", page);
    EXPECT_EQ(test::pagesOf(site), std::vector<std::string>{sys("my page.htm")});

    EXPECT_TRUE(namedWithEscapes(site.resourceTable[1]));
    EXPECT_FALSE(namedWithEscapes(site.resourceTable[2]));
    EXPECT_FALSE(namedWithEscapes(site.resourceTable[3]));
}

} // namespace
} // namespace kestrim::scan
