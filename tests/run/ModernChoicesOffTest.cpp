#include "tests/run/RunFixture.h"

#include "tests/support/ImageFixtures.h"

#include <cstdint>
#include <map>
#include <string>

namespace kestrim::test {
namespace {

// FNV-1a, 64 bits: the same on every build, unlike std::hash.
std::uint64_t digest(const std::string& bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (const unsigned char c : bytes)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

// A site on which every choice for today's browsers would act: pages of more than two images,
// pictures shown smaller than they are with HEIGHT and WIDTH, a photo and a line drawing.
class ModernChoicesOff : public RunFixture {
protected:
    ModernChoicesOff() {
        dir.write("site/index.htm", "<HTML><BODY>\n<IMG SRC=\"img/a.jpg\" WIDTH=100 HEIGHT=75>\n"
                                    "<IMG SRC=\"img/b.gif\">\n<IMG SRC=\"img/c.jpg\" HEIGHT=30 WIDTH=40>\n"
                                    "<img src=\"img/d.jpg\">\n<A HREF=\"more.htm\">more</A>\n</BODY></HTML>\n");
        dir.write("site/more.htm", "<IMG SRC=\"img/c.jpg\"><IMG SRC=\"img/a.jpg\"><IMG SRC=img/b.gif WIDTH=50 HEIGHT=40>");
        dir.makeDir("site/img");
        writeJpeg(dir.hostPath("site/img/a.jpg"), {.width = 320, .height = 240, .quality = 95});
        writeJpeg(dir.hostPath("site/img/c.jpg"), {.width = 200, .height = 150, .quality = 92, .progressive = true});
        writeJpeg(dir.hostPath("site/img/d.jpg"), {.width = 120, .height = 90, .quality = 97, .rgb = testPicture(120, 90, 3)});
        writeGif(dir.hostPath("site/img/b.gif"), {.width = 160, .height = 120, .globalColours = 256});
    }

    std::map<std::string, std::uint64_t> runDigests() {
        open();
        EXPECT_TRUE(run().started);
        std::map<std::string, std::uint64_t> digests;
        for (const auto& [name, bytes] : dir.tree("site/SmallVersion"))
            if (name != ".kestrim-output") // names the site's own path
                digests[name] = digest(withoutKestrimStamp(bytes));
        return digests;
    }
};

// With every choice off, each output file is what the run made before the choices existed.
TEST_F(ModernChoicesOff, EveryOutputFileStaysByteForByteAsBefore) {
    // Digests of the files as the run wrote them before the choices existed (and before the
    // converted files carried the program's stamp).
    const std::map<std::string, std::uint64_t> before = {
        {"img/a.jpg", 4084877879682249932ull},
        {"img/aKS.jpg", 1715736249932745628ull},
        {"img/aLS.jpg", 14210699683650076629ull},
        {"img/b.gif", 17648133379003301557ull},
        {"img/bKS.jpg", 14912850130682956714ull},
        {"img/bLS.jpg", 17469850900240708006ull},
        {"img/c.jpg", 14009940612247157463ull},
        {"img/cKS.jpg", 12619220052664049089ull},
        {"img/cLS.jpg", 3358665874074153419ull},
        {"img/d.jpg", 16718783886123804908ull},
        {"img/dKS.jpg", 9196393968542277786ull},
        {"img/dLS.jpg", 6822692017171110974ull},
        {"index.htm", 15048997421860348718ull},
        {"more.htm", 10079419275757741676ull},
    };
    EXPECT_EQ(runDigests(), before);
}

} // namespace
} // namespace kestrim::test
