/*
 * Checks how file names are found in text: which values of a page or stylesheet may name a file,
 * which part of a value is a local path, and how percent escapes are undone. The page and path
 * checks each run one test body over a table of inputs and results. Whole vectors are compared, so
 * the order of the values counts as much as their presence.
 */
#include "scan/FileReferences.h"

#include <gtest/gtest.h>

namespace kestrim::scan {
namespace {

using Values = std::vector<std::string>;

struct PageCase {
    const char* html;
    Values expected;
};

class FileReferencesOfPage : public ::testing::TestWithParam<PageCase> {};

TEST_P(FileReferencesOfPage, FindsEveryValueThatMayNameAFile) {
    // The false has the text read as markup; the stylesheet test passes true.
    EXPECT_EQ(fileReferences(GetParam().html, false), GetParam().expected) << GetParam().html;
}

// With codebase=classes, a.jar yields both a.jar and classes/a.jar, while r.gif, whose param
// follows the closed applet, yields itself alone. pkg.Main also gains pkg.Main.class and
// pkg/Main.class. Markup inside a comment still counts, but src= inside an ALT value does not.
INSTANTIATE_TEST_SUITE_P(
    Table, FileReferencesOfPage,
    ::testing::Values(
        PageCase{R"(<BODY BGCOLOR="#7714bf" BACKGROUND="img/bg.gif">)", {"img/bg.gif"}},
        PageCase{"<body\n  background = 'a b.gif' text=red>", {"a b.gif"}},
        PageCase{"<td width=3 background=td.gif><table background=\"t.gif\">", {"td.gif", "t.gif"}},
        PageCase{"<img lowsrc=l.gif src=s.gif dynsrc=d.avi usemap=\"#m\"><area href=a.htm>", {"l.gif", "s.gif", "d.avi", "#m", "a.htm"}},
        PageCase{"<link rel=stylesheet href=\"s.css\"><object data=\"o.swf\"></object>", {"s.css", "o.swf"}},
        PageCase{"<div style=\"background:url('x.gif') ; list-style: url( y.gif )\">", {"x.gif", "y.gif"}},
        PageCase{"<style>\nbody{background:url(b.gif)}\n@import \"i.css\";\n</style><img src=after.gif>",
                 {"b.gif", "i.css", "after.gif"}},
        PageCase{"<meta http-equiv=refresh content=\"0; URL=next.htm\">", {"next.htm"}},
        PageCase{"<img srcset=\"a.jpg 1x, b.jpg 2x\">", {"a.jpg", "b.jpg"}},
        PageCase{"<applet code=Clock codebase=classes archive=\"a.jar,b.jar\"><param name=img value=\"p.gif, q.gif\">"
                 "</applet><param value=r.gif>",
                 {"Clock", "classes/Clock", "Clock.class", "classes/Clock.class", "a.jar", "classes/a.jar", "b.jar",
                  "classes/b.jar", "p.gif", "classes/p.gif", "q.gif", "classes/q.gif", "r.gif"}},
        PageCase{"<applet code=\"pkg.Main.class\">", {"pkg.Main.class"}},
        PageCase{"<applet code=pkg.Main>", {"pkg.Main", "pkg.Main.class", "pkg/Main.class"}},
        PageCase{"<!-- <img src=old.gif> --><a href=\"q.htm?a=1&amp;b=2\">", {"old.gif", "q.htm?a=1&b=2"}},
        PageCase{"a < b and <img src=\"unclosed.gif>", {"unclosed.gif"}},
        PageCase{"<IMG ALT=\"src=no.gif\" SRC=yes.gif>", {"yes.gif"}}));

// Values come grouped, not in text order: the url() forms first, then the import written as a bare
// string, hence c.gif before b.css.
TEST(FileReferencesOfStylesheet, ReadsUrlsAndImports) {
    EXPECT_EQ(fileReferences("@import url(\"a.css\");\n@import 'b.css';\np{background:URL(c.gif)}\n"
                             "/* <img src=no.gif> */",
                             true),
              (Values{"a.css", "c.gif", "b.css"}));
}

struct LocalCase {
    const char* reference;
    const char* expected;
};

class LocalFilePart : public ::testing::TestWithParam<LocalCase> {};

TEST_P(LocalFilePart, KeepsThePathOfLocalFilesOnly) {
    EXPECT_EQ(localFilePart(GetParam().reference), GetParam().expected) << GetParam().reference;
}

// An empty result means no local file. The colon of C:\a.gif or mailto:me@x rejects the value, but
// one after a slash, as in dir/a:b.gif, is kept. Outer blanks are trimmed, yet a tab inside
// empties the result.
INSTANTIATE_TEST_SUITE_P(Table, LocalFilePart,
                         ::testing::Values(LocalCase{"page.htm#top", "page.htm"}, LocalCase{"a.css?v=2", "a.css"},
                                           LocalCase{"a.css?v=2#x", "a.css"}, LocalCase{" img/a.gif ", "img/a.gif"},
                                           LocalCase{"../up/a.gif", "../up/a.gif"}, LocalCase{"/root.gif", "/root.gif"},
                                           LocalCase{"#only", ""}, LocalCase{"?q", ""}, LocalCase{"http://x/a.gif", ""},
                                           LocalCase{"HTTPS://x/a.gif", ""}, LocalCase{"//host/a.gif", ""},
                                           LocalCase{"mailto:me@x", ""}, LocalCase{"javascript:go()", ""},
                                           LocalCase{"data:image/gif;base64,R0", ""}, LocalCase{"C:\\a.gif", ""},
                                           LocalCase{"dir/a:b.gif", "dir/a:b.gif"}, LocalCase{"a\tb.gif", ""}));

// An escape needs two hex digits, so the percent signs in 100%.gif and a%2 stay as written.
TEST(PercentDecoded, DecodesValidEscapesOnly) {
    EXPECT_EQ(percentDecoded("my%20pic%2Egif"), "my pic.gif");
    EXPECT_EQ(percentDecoded("100%.gif"), "100%.gif");
    EXPECT_EQ(percentDecoded("a%2"), "a%2");
}

} // namespace
} // namespace kestrim::scan
