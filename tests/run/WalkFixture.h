#pragma once
#include "run/ManualWalk.h"
#include "tests/run/RunFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace kestrim::test {

// A manual walk taken through its steps as the window takes them, with the compressed previews
// the window would make.
class WalkFixture : public RunFixture {
protected:
    WalkFixture();

    // Starts a walk on the open site; what it tells is in `caller` and what it records in `record`,
    // both emptied first.
    std::unique_ptr<ManualWalk> start(const WalkOptions& options = {});
    // Starts the walk and moves to its first image, which there must be.
    std::unique_ptr<ManualWalk> begin(const WalkOptions& options = {});
    // A JPEG of the picture at the quality, beside the site, as the window's preview is made.
    std::string preview(const std::string& picture, double quality);
    // Save with a preview of the image on show at the quality.
    ManualWalk::Saved save(ManualWalk& walk, double quality = 80);
    // Next: the image on show placed unsaved, and the walk on to the next image; at the end the
    // output completed and reported. True while an image is on show.
    bool next(ManualWalk& walk);
    void finish(ManualWalk& walk);
    // Next until the walk ends, starting from the image on show; the images shown, in order.
    std::vector<std::string> walkToTheEnd(ManualWalk& walk);

    // A site of one page (site/index.htm) that shows the pictures a test writes, opened with every
    // page crawled and every file over the mark.
    void openPage(const std::string& page);
    // A photo of the width (and three quarters of it high) at the JPEG quality.
    void photo(const std::string& relative, int quality = 95, int width = 200);

    RunRecord record;
};

// A walk that saves replacements into the save directory given as a user gives it.
WalkOptions walkInto(const std::string& saveDirText);
// A walk that overwrites the original pages.
WalkOptions walkOverwriting();

} // namespace kestrim::test
