#include "rewrite/OutputClosure.h"

#include "rewrite/OutputCopies.h"
#include "rewrite/Placement.h"
#include "tests/rewrite/SiteFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kestrim::test {
namespace {

// A site whose pages refer to files in every way the listing does not count: a BODY whose
// BACKGROUND follows BGCOLOR, a TD background, a stylesheet with url() and @import, a linked page
// that links a third page, references with a fragment or a query, a path from the site's root.
class OutputClosureTest : public ::testing::Test, public SiteFixture {
protected:
    OutputClosureTest() {
        write("site/index.htm", "<HTML><BODY BGCOLOR=\"#7714bf\" BACKGROUND=\"img/bg.gif\">\n"
                                "<LINK REL=stylesheet HREF=\"css/site.css?v=2\">\n"
                                "<TABLE><TR><TD BGCOLOR=#fff background='img/td.gif'>x</TD></TR></TABLE>\n"
                                "<A HREF=\"p2.htm#top\">p2</A> <A HREF=\"#here\">here</A>\n"
                                "<A HREF=\"http://example.com/x.gif\">remote</A> <A HREF=\"mailto:me@x\">me</A>\n"
                                "<DIV STYLE=\"background: url(img/div%20bg.gif)\">d</DIV>\n"
                                "<A HREF=\"../outside.htm\">outside</A> <IMG SRC=\"../outside.gif\">\n"
                                "<A HREF=\"SmallVersion/old.htm\">old</A></BODY></HTML>");
        write("site/css/site.css", "body { background: url(\"../img/css bg.gif\") }\n@import 'more.css';\n");
        write("site/css/more.css", "p { background: url(deep/x.gif) }");
        write("site/p2.htm", "<a href=\"p3.htm\">p3</a><img src=\"img/p2.gif\">");
        write("site/p3.htm",
              "<img src=\"/img/root.gif\"><a href=\"index.htm\">home</a><a href=\"../../escape.htm\">e</a>");
        for (const char* file :
             {"site/img/bg.gif", "site/img/td.gif", "site/img/div bg.gif", "site/img/css bg.gif", "site/css/deep/x.gif",
              "site/img/p2.gif", "site/img/root.gif", "site/unused.gif", "outside.gif"})
            write(file, file);
        write("outside.htm", "<img src=\"site/unused.gif\">");
        write("escape.htm", "escape");
        site.appendPage(at("site/p2.htm"));
        sourceFiles = files();
    }

    std::set<std::string> sourceFiles;
    // What the output must hold below its top, relative with "/".
    const std::set<std::string> closed{"index.htm",  "css/site.css", "css/more.css",   "css/deep/x.gif",
                                       "img/bg.gif", "img/td.gif",   "img/div bg.gif", "img/css bg.gif",
                                       "p2.htm",     "p3.htm",       "img/p2.gif",     "img/root.gif"};

    std::set<std::string> written(const std::string& top) const {
        std::set<std::string> out;
        for (const std::string& file : files())
            if (!sourceFiles.count(file)) {
                EXPECT_EQ(file.rfind(top + "/", 0), 0u) << file << " written outside the output";
                out.insert(file.substr(top.size() + 1));
            }
        return out;
    }
};

TEST_F(OutputClosureTest, SaveTreeHoldsEverythingItsPagesReferTo) {
    useSaveTree();
    placeUntouchedFiles(run, PassKind::Replace);
    EXPECT_EQ(written("site/SmallVersion"), closed);
    EXPECT_EQ(read("site/SmallVersion/css/site.css"), read("site/css/site.css"));
    EXPECT_EQ(read("site/SmallVersion/img/div bg.gif"), "site/img/div bg.gif");
    for (const std::string& file : sourceFiles)
        EXPECT_EQ(read(file), file.ends_with(".gif") ? file : read(file)) << file;
}

TEST_F(OutputClosureTest, DrivePathHoldsTheSameTree) {
    useDrivePath("out");
    placeUntouchedFiles(run, PassKind::Replace);
    EXPECT_EQ(written("out"), closed);
}

TEST_F(OutputClosureTest, FilesAlreadyInTheOutputAreKept) {
    useSaveTree();
    write("site/SmallVersion/index.htm", "<body background=\"img/bg.gif\"><a href=\"new.htm\">n</a>");
    write("site/SmallVersion/img/bg.gif", "an earlier run's file");
    write("site/new.htm", "<img src=\"img/new.gif\">");
    write("site/img/new.gif", "new");
    placeUntouchedFiles(run, PassKind::Replace);
    EXPECT_EQ(read("site/SmallVersion/index.htm"), "<body background=\"img/bg.gif\"><a href=\"new.htm\">n</a>");
    EXPECT_EQ(read("site/SmallVersion/img/bg.gif"), "an earlier run's file");
    EXPECT_EQ(read("site/SmallVersion/img/new.gif"), "new"); // followed through the output page as it stands
}

TEST_F(OutputClosureTest, TheSaveTreeIsNeverCopiedIntoItself) {
    useSaveTree();
    write("site/SmallVersion/old.htm", "<a href=\"../index.htm\">i</a><img src=\"../img/bg.gif\">");
    write("site/SmallVersion/deeper.htm", "deeper");
    write("site/links.htm", "<a href=\"SmallVersion/deeper.htm\">d</a>");
    write("site/index.htm", "<a href=\"links.htm\">l</a><a href=\"SmallVersion/old.htm\">o</a>");
    closeOutputReferences(run); // the index page's output is missing: nothing to start from
    EXPECT_FALSE(exists("site/SmallVersion/links.htm"));
    placeUntouchedFiles(run, PassKind::Replace);
    EXPECT_TRUE(exists("site/SmallVersion/links.htm"));
    EXPECT_FALSE(exists("site/SmallVersion/SmallVersion"));
}

TEST_F(OutputClosureTest, OverwriteModeWritesNothing) {
    useOverwrite();
    placeUntouchedFiles(run, PassKind::Replace);
    EXPECT_EQ(files(), sourceFiles);
}

// Pages that link each other in circles, and one that links itself through "./", end.
TEST_F(OutputClosureTest, CirclesOfLinksEnd) {
    write("site/index.htm", "<a href=\"./a.htm\">a</a><a href=\"./././index.htm\">me</a>");
    write("site/a.htm", "<a href=\"b/../index.htm\">i</a><a href=\"b/c.htm\">c</a>");
    write("site/b/c.htm", "<a href=\"../a.htm\">a</a><a href=\".//c.htm?x#y\">c</a><img src=\"./../img/bg.gif\">");
    sourceFiles = files();
    useSaveTree();
    placeUntouchedFiles(run, PassKind::Replace);
    EXPECT_EQ(written("site/SmallVersion"), (std::set<std::string>{"index.htm", "a.htm", "b/c.htm", "img/bg.gif",
                                                                   "p2.htm", "p3.htm", "img/p2.gif", "img/root.gif"}));
}

// A folder link that leads back into the site gives endless paths to one page; one that leads out
// of it must not carry a copy of an outside file into the output.
TEST_F(OutputClosureTest, FolderLinksNeitherLoopNorLeadOut) {
    std::filesystem::create_directory_symlink(".", dir.hostPath("site/loop"));
    std::filesystem::create_directory_symlink(dir.hostPath("."), dir.hostPath("site/out"));
    write("site/index.htm", "<a href=\"loop/index.htm\">again</a><img src=\"out/outside.gif\">");
    sourceFiles = files();
    useSaveTree();
    placeUntouchedFiles(run, PassKind::Replace);
    EXPECT_EQ(written("site/SmallVersion"),
              (std::set<std::string>{"index.htm", "loop/index.htm", "p2.htm", "p3.htm", "img/p2.gif", "img/root.gif"}));
}

} // namespace
} // namespace kestrim::test
