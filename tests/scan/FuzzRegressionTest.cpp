/*
 * Replays a fixed list of difficult inputs through runScanFuzzBody, which returns an empty string
 * when it has nothing to report and a description otherwise. One test runs each entry whole, and
 * the other runs the shorter entries cut at every length. Both read the same corpus, so a new
 * entry there is picked up by both without further change.
 */
#include "fuzz/ScanFuzzBody.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrim::fuzz {
namespace {

using namespace std::string_literals;

// Nasty pages, and every input the fuzzer has ever stopped on, through the fuzz body: the
// positional scans must record what the literal reading records, and nothing may crash.
const std::vector<std::string>& corpus() {
    // Built once, on the first call, so the returned reference stays valid for both tests. An
    // entry with NUL bytes needs the s suffix: without it the string would be built from a plain
    // pointer and end at its first NUL.
    static const std::vector<std::string> inputs = {
        "",
        "src",
        "src=",
        "src=\"",
        "  src=a.gif  ",
        "   src   src=  x src=\"a.gif\"   ",
        "lowsrc=lo.gif src=hi.gif lowsrc=\"lo.gif\"",
        "srcsrcsrcsrc=\"a.gif\"",
        "src=src=src=src=",
        "src= src= src= src=b.gif",
        "<<<<<<<<<<<<<<<<<<",
        "src=\"unterminated value with spaces and no end",
        "<!-- <img src=hidden.gif> --><img src=shown.gif><!-- src=note.gif -->",
        "<!--<!--<!-- src=a.gif",
        "!--src=a.gif-->",
        "<img src=\"../../../../../../x.gif\"><img src=\"..\\..\\.../y.gif\">",
        "<img src=\"C:\\x.gif\"><img src=\"c:/y.htm\"><img src=\"a:b.gif\"><img src=\"x:1/z.gif\">",
        "src=\"a\0b.gif\" href=\"\0.htm\""s,
        "href=#x href=page.htm#x href=mailto:x href=www.x href=a.zip HREF=\"B.HTML\"",
        "body background=bg.gif body  background=no.gif BODY BACKGROUND=\"x.gif\"",
        "href=https://x/a.gif src=//cdn/x.js src=data:image/gif src=JAVASCRIPT:x href=ftp://a/b",
        "value <APPLET CODE=Fader>\r\n<PARAM VALUE=f1.gif,f2.gif,>\r\n<PARAM VALUE=\"\">\r\n</APPLET>",
        "value </APPLET> <APPLET code=A codebase=c/ code=B.class value=x.class></APPLET>",
        "value APPLET</APPLET>APPLET",
        "value <applet code code= code=pkg.Main.x value value= value=\r\n value=a.au></applet>",
        "value <applet codebase=\"\" value=\"\"></applet></applet></applet>",
        "value <applet code=x.>value=mailto:a.gif value=12 value=,,, value=a.jpeg, b.gif </applet>",
        "value=\r\n\r\n\r\nvalue= value=\"a.gif\"",
        "\xff\xfe<\0i\0m\0g\0 \0s\0r\0c\0=\0a\0"s,
        "src=\">\" src=\"\"\" src=\"'\" src='a b.gif'",
        "  \r\n  src=a.gif\r\n  ",
        "src=" + std::string(300, ' ') + "a.gif",
        std::string(2000, '<') + "src=a.gif" + std::string(2000, '>'),
        "src=\"" + std::string(5000, '.') + "gif",
    };
    return inputs;
}

TEST(ScanFuzzRegression, PositionalScansAgreeWithTheLiteralReading) {
    // EXPECT lets the loop go on, so one run reports each failing entry by its index.
    for (std::size_t i = 0; i < corpus().size(); ++i)
        EXPECT_EQ(runScanFuzzBody(corpus()[i]), "") << "corpus entry " << i;
}

// Every cut of every corpus entry, so that each step boundary meets each kind of text.
TEST(ScanFuzzRegression, AgreesOnEveryPrefixOfTheCorpus) {
    for (const std::string& input : corpus()) {
        // The work grows with the square of the length: an entry of 5,008 bytes would need 5,009
        // runs over ever longer texts. The entry with 300 spaces is 309 bytes long and is still
        // cut.
        if (input.size() > 400)
            continue;
        // Both ends are included, so the empty text and the whole entry are run too.
        for (std::size_t n = 0; n <= input.size(); ++n)
            ASSERT_EQ(runScanFuzzBody(input.substr(0, n)), "") << input.substr(0, n);
    }
}

} // namespace
} // namespace kestrim::fuzz
