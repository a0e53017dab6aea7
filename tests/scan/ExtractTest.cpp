/*
 * Checks how references are pulled out of a page's HTML and sorted into files of the site and
 * further pages to scan. extract() runs one pass over a text with a fresh SiteState and hands back
 * the rows and pages the pass left there, and expectFinds() compares both with a table case. The
 * last test runs scanPage over a file on disk instead, because the order in which the passes fill
 * the shared state shows only there. An empty list in a case asserts that nothing was recorded.
 */
#include "scan/Extract.h"

#include "platform/DiskFiles.h"
#include "scan/PageScan.h"
#include "tests/scan/ScanFixture.h"

namespace kestrim::scan {
namespace {

using test::Row;

constexpr const char* page = "C:\\site\\index.htm";

struct Finds {
    std::vector<Row> rows;
    std::vector<std::string> pages;
};

// Uses its own SiteState for each call, so a repeated reference is dropped within one text but not
// between cases. link picks the pass, and name is the text that pass searches for.
Finds extract(std::string_view html, bool link, std::string_view name) {
    const platform::DiskFiles disk;
    SiteState site;
    site.currentPage = page;
    // The pass returns nothing that is used here: its finds reach site through target and are read
    // back from site at the end.
    const PageTarget target(site, disk, page);
    const FoldedText text(html);
    if (link)
        extractLinkReferences(target, text, name);
    else
        extractSourceReferences(target, text, name);
    return {test::rowsOf(site), test::pagesOf(site)};
}

// Also serves the js/data.js and files/ cases below: the expected kind is Image whatever the name
// ends in.
Row image(const char* path, const char* reference) {
    return Row{path, reference, page, ResourceKind::Image};
}

struct Case {
    const char* html;
    std::vector<Row> rows;
    std::vector<std::string> pages;
};

// The vectors are compared in order, so a case fixes the sequence of the finds as well as their
// content.
void expectFinds(const Case& c, bool link, std::string_view name) {
    const Finds f = extract(c.html, link, name);
    EXPECT_EQ(f.rows, c.rows) << c.html;
    EXPECT_EQ(f.pages, c.pages) << c.html;
}

TEST(ExtractSourceReferences, ClassifiesSourceValues) {
    const std::vector<Case> cases = {
        {R"(<img src="a.gif">)", {image("C:\\site\\a.gif", "a.gif")}, {}},
        {R"(<img src=a.gif alt=x>)", {image("C:\\site\\a.gif", "a.gif")}, {}},
        {R"(<img src=pics/a.gif>)", {image("C:\\site\\pics\\a.gif", "pics/a.gif")}, {}},
        {R"(<img src="a>b.gif">)", {image("C:\\site\\a", "a")}, {}},
        {R"(<img src="my pic.gif">)", {image("C:\\site\\my pic.gif", "my pic.gif")}, {}},
        {R"(<img src='a.gif'>)", {image("C:\\site\\'a.gif'", "'a.gif'")}, {}},
        {R"(<img src = "a.gif">)", {}, {}},
        {R"(<img src="">)", {}, {}},
        {R"(<frame src="menu.htm">)", {}, {"C:\\site\\menu.htm"}},
        {R"(<frame src="sub/menu.HTML">)", {}, {"C:\\site\\sub\\menu.HTML"}},
        {R"(<frame src="http://example.com/p.html">)", {}, {}},
        {R"(<frame src="www.example.com/p.htm">)", {}, {}},
        {R"(<img src="www/logo.gif">)", {image("C:\\site\\www\\logo.gif", "www/logo.gif")}, {}},
        {R"(<img src="a.gif"><img src=a.gif><img src="./a.gif">)", {image("C:\\site\\a.gif", "a.gif")}, {}},
        // the first "src=" is the one inside "lowsrc=": both files come out of the "src" pass
        {R"(<img lowsrc="lo.gif" src="hi.gif">)",
         {image("C:\\site\\lo.gif", "lo.gif"), image("C:\\site\\hi.gif", "hi.gif")},
         {}},
        // a bare name first: the value is that of the later "src=", met twice, recorded once
        {R"(src <img src="a.gif"> <img src="b.gif">)",
         {image("C:\\site\\a.gif", "a.gif"), image("C:\\site\\b.gif", "b.gif")},
         {}},
    };
    for (const Case& c : cases)
        expectFinds(c, false, "src");
}

// Outside addresses of every scheme, protocol-relative addresses and data: or javascript: values
// are not files of the site: they give neither a resource (and so no "does not exist!" box) nor
// a page.
TEST(ExtractReferences, PassesOverOutsideAddresses) {
    // The last two end like pages, so they would turn up among the pages if the ending were judged
    // before the address.
    const char* outside[] = {"https://cdn.example.com/lib.js", "HTTPS://EXAMPLE.COM/A.GIF",
                             "//cdn.example.com/lib.js",       "ftp://example.com/file.zip",
                             "data:image/gif;base64,R0lGOD",   "JavaScript:void(0)",
                             "https://example.com/page.htm",   "//example.com/page.html"};
    for (const char* value : outside) {
        const std::string src = "<img src=\"" + std::string(value) + "\">";
        const std::string href = "<a href=\"" + std::string(value) + "\">x</a>";
        EXPECT_TRUE(extract(src, false, "src").rows.empty()) << value;
        EXPECT_TRUE(extract(src, false, "src").pages.empty()) << value;
        EXPECT_TRUE(extract(href, true, "href").rows.empty()) << value;
        EXPECT_TRUE(extract(href, true, "href").pages.empty()) << value;
    }
    // local names that merely mention such words stay local
    EXPECT_EQ(extract(R"(<script src="js/data.js">)", false, "src").rows,
              std::vector<Row>{image("C:\\site\\js\\data.js", "js/data.js")});
    // The word without its colon is no scheme, so this is a file name.
    EXPECT_EQ(extract(R"(<a href="javascript.gif">)", true, "href").rows,
              std::vector<Row>{image("C:\\site\\javascript.gif", "javascript.gif")});
}

// The name is searched for as one text, with letter case ignored but the single blank taken
// literally, so a second blank prevents the match.
TEST(ExtractSourceReferences, BodyBackgroundNeedsExactlyOneBlank) {
    expectFinds({R"(<body background="bg.gif">)", {image("C:\\site\\bg.gif", "bg.gif")}, {}}, false,
                "body background");
    expectFinds({R"(<body  background="bg.gif">)", {}, {}}, false, "body background");
    expectFinds({R"(<BODY BACKGROUND=bg.gif>)", {image("C:\\site\\bg.gif", "bg.gif")}, {}}, false,
                "body background");
}

// "#top" stays within the page and gives nothing. "page.htm#part" is still recognised as a page
// and is recorded with its fragment. A link to a directory becomes a row whose path ends in a
// backslash.
TEST(ExtractLinkReferences, ClassifiesLinkValues) {
    const std::vector<Case> cases = {
        {R"(<a href="#top">)", {}, {}},
        {R"(<a href="page.htm#part">)", {}, {"C:\\site\\page.htm#part"}},
        {R"(<a href="../up.html">)", {}, {"C:\\up.html"}},
        {R"(<a href="mailto:me@example.com">)", {}, {}},
        {R"(<a href="http://example.com/a.gif">)", {}, {}},
        {R"(<a href="www.example.com">)", {}, {}},
        {R"(<a href="pics/big.jpg">)", {image("C:\\site\\pics\\big.jpg", "pics/big.jpg")}, {}},
        {R"(<a href="files/">)", {image("C:\\site\\files\\", "files/")}, {}},
        {R"(<a href="a.htm">A</a><a href=a.htm>again</a>)", {}, {"C:\\site\\a.htm"}},
    };
    for (const Case& c : cases)
        expectFinds(c, true, "href");
}

class ScanPagePasses : public test::ScanFixture {};

// The whole page in the order scanPage extracts it: sources, backgrounds, low sources, links.
TEST_F(ScanPagePasses, RecordInPassOrder) {
    // hidden.gif stands in a comment that holds a tag, so it is removed before the passes run. The
    // second comment holds no tag and is kept, which makes its src=note.gif a find.
    const std::string index = file("index.htm", R"(<body background="bg.gif">
<a href="next.htm"><img lowsrc="lo.gif" src="hi.gif"></a>
<frame src="menu.htm"><a href="big.jpg">big</a>
<!-- <img src="hidden.gif"> -->
<!-- just a note with src=note.gif -->
)");
    scanPage(site, files, events, index);
    const auto row = [&](const char* name) { return Row{sys(name), name, index, ResourceKind::Image}; };
    // note.gif stands last in the page but precedes bg.gif, because the "src" pass covers the
    // whole text before the backgrounds are looked for. That pass also finds lo.gif inside
    // "lowsrc=", and the later low source pass adds no second row.
    EXPECT_EQ(test::rowsOf(site), (std::vector<Row>{row("lo.gif"), row("hi.gif"), row("note.gif"),
                                                    row("bg.gif"), row("big.jpg")}));
    EXPECT_EQ(test::pagesOf(site), (std::vector<std::string>{sys("menu.htm"), sys("next.htm")}));
    EXPECT_EQ(site.currentPage, index);
    // Only index.htm exists, yet scanning is silent about the other files. Missing ones are
    // reported by the listing.
    EXPECT_TRUE(events.events.empty());
}

} // namespace
} // namespace kestrim::scan
