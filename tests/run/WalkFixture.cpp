/*
 * Drives a ManualWalk step by step. begin() starts a walk and shows its first image, save()
 * compresses the image on show and hands the file to the walk, and next() moves on or, at the end,
 * calls finish() to complete and report the output.
 */
#include "tests/run/WalkFixture.h"

#include "imaging/ImagingEngine.h"
#include "tests/support/ImageFixtures.h"

namespace kestrim::test {

WalkFixture::WalkFixture() {
    dir.makeDir("site/images");
    dir.makeDir("outside");
}

std::unique_ptr<ManualWalk> WalkFixture::start(const WalkOptions& options) {
    caller.events.clear();
    record = RunRecord{};
    return ManualWalk::start(site, options, files, caller, record);
}

std::unique_ptr<ManualWalk> WalkFixture::begin(const WalkOptions& options) {
    auto walk = start(options);
    // A function that returns a value cannot use ASSERT_, so a walk that did not start is noted as
    // a failure and comes back null.
    if (!walk) {
        ADD_FAILURE() << "the walk did not start";
        return walk;
    }
    EXPECT_TRUE(walk->moveToNext()) << "no image to show";
    return walk;
}

void WalkFixture::openPage(const std::string& page) {
    dir.write("site/index.htm", page);
    open();
}

void WalkFixture::photo(const std::string& relative, int quality, int width) {
    writeJpeg(host(relative), {.width = width, .height = width * 3 / 4, .quality = quality});
}

std::string WalkFixture::preview(const std::string& picture, double quality) {
    imaging::ImagingEngine engine(files);
    EXPECT_EQ(engine.LoadFile(picture), 0) << picture;
    // Each preview goes to this same file, so a path returned earlier then holds the newer
    // picture.
    const std::string file = dir.path("preview.jpg");
    EXPECT_EQ(engine.SaveFile(file, imaging::formatJpeg, 24, imaging::engineQualityFactor(quality), false), 0);
    return file;
}

ManualWalk::Saved WalkFixture::save(ManualWalk& walk, double quality) {
    return walk.save(preview(walk.currentPath(), quality));
}

bool WalkFixture::next(ManualWalk& walk) {
    // Before the move, since it is the image on show that is placed.
    walk.placeUnsaved();
    if (walk.moveToNext())
        return true;
    finish(walk);
    return false;
}

void WalkFixture::finish(ManualWalk& walk) {
    walk.placeOutput(true);
    walk.report();
}

std::vector<std::string> WalkFixture::walkToTheEnd(ManualWalk& walk) {
    std::vector<std::string> shown;
    // Gives up after 20 images on a walk that does not end; finish() is then not called.
    for (int guard = 0; guard < 20; ++guard) {
        shown.push_back(walk.currentPath());
        if (!next(walk))
            break;
    }
    return shown;
}

WalkOptions walkInto(const std::string& saveDirText) {
    WalkOptions options;
    options.output.saveDirText = saveDirText;
    return options;
}

WalkOptions walkOverwriting() {
    WalkOptions options;
    options.output.overwrite = true;
    return options;
}

} // namespace kestrim::test
