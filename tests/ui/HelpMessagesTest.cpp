/*
 * Loads the help source that the build names in KESTRIM_HELP_SOURCE and looks for a fixed list of
 * message box captions, in double quotes, from the messages anchor to the end of the text.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// A file that cannot be opened gives an empty string, so the failure shows up in the test as a
// missing anchor.
std::string helpSource() {
    std::ifstream file(KESTRIM_HELP_SOURCE, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The help's table of messages names every caption a box of the program can show, so that a user
// who meets a box finds what it means and what to do.
TEST(HelpMessages, EveryCaptionOfTheProgramsBoxesIsExplained) {
    const std::string help = helpSource();
    const std::size_t messages = help.find("<a name=\"messages\">");
    // Has to stop the test here, since substr would throw when given npos.
    ASSERT_NE(messages, std::string::npos);
    const std::string table = help.substr(messages);
    // The list is kept by hand: a new caption in the program is not checked until it is added
    // here. The quotes around the searched text matter, as without them No Update would be found
    // inside No Update Performed.
    for (const char* caption : {"Open File Error",
                                "Kestrim Cannot Process File",
                                "Image Does not exist",
                                "No Images to Bust.",
                                "Kestrim Compression Level",
                                "Kestrim Image Replacement",
                                "Kestrim Missing Image Option",
                                "Kestrim Save Directory",
                                "Kestrim Invalid Save Drive",
                                "Kestrim Site Busy",
                                "Kestrim Filepath Error",
                                "Kestrim Missing Image",
                                "Kestrim Image Kept",
                                "Kestrim No Images Left",
                                "Kestrim Site Busted!",
                                "Kestrim Errors",
                                "Choose Another Save Directory",
                                "Choose Another Open Directory",
                                "Choose Another Directory",
                                "Save/Open directory conflict",
                                "No Update",
                                "No Update Performed",
                                "Kestrim Help"})
        EXPECT_NE(table.find("\"" + std::string(caption) + "\""), std::string::npos) << caption;
}

} // namespace
