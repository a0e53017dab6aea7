/*
 * Checks that QueryFile reads a picture's width, height and file size from its content. Each test
 * writes small GIFs or JPEGs into a temporary directory, queries them through an ImagingEngine on
 * the shared disk object, and compares FileWidth, FileHeight and FileSizeOnDisk with what was
 * written. Those facts describe the last query, while the image that LoadFile holds is a separate
 * state that a query must not touch.
 */
#include "platform/DiskFiles.h"
#include "ImagingTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace kestrim::test {
namespace {

platform::DiskFiles disk;

using imaging::ImagingEngine;

TEST(QueryFile, ReportsSizeAndBytesOfGifAndJpegByContent) {
    TempDir dir;
    JpegOptions jpeg;
    jpeg.width = 70, jpeg.height = 33;
    GifOptions gif;
    gif.width = 41, gif.height = 17;
    // Names that lie about the format: the content decides.
    const std::string jpegPath = writeJpeg(dir.path("photo.gif"), jpeg);
    const std::string gifPath = writeGif(dir.path("logo.jpg"), gif);
    ImagingEngine engine(disk);
    ASSERT_EQ(engine.QueryFile(jpegPath), 0);
    EXPECT_EQ(engine.FileWidth(), 70);
    EXPECT_EQ(engine.FileHeight(), 33);
    EXPECT_EQ(engine.FileSizeOnDisk(), static_cast<std::int64_t>(dir.read("photo.gif").size()));
    ASSERT_EQ(engine.QueryFile(gifPath), 0);
    EXPECT_EQ(engine.FileWidth(), 41);
    EXPECT_EQ(engine.FileHeight(), 17);
    EXPECT_EQ(engine.FileSizeOnDisk(), static_cast<std::int64_t>(dir.read("logo.jpg").size()));
}

TEST(QueryFile, GifSizeIsTheLogicalScreenUnlessThatIsEmpty) {
    TempDir dir;
    GifOptions gif;
    gif.width = 50, gif.height = 40;
    // The frame covers only part of the 50 x 40 screen, so a reader that took the frame's size
    // would report 10 x 8 here.
    gif.frames[0].left = 5, gif.frames[0].top = 6, gif.frames[0].width = 10, gif.frames[0].height = 8;
    ImagingEngine engine(disk);
    ASSERT_EQ(engine.QueryFile(writeGif(dir.path("a.gif"), gif)), 0);
    EXPECT_EQ(engine.FileWidth(), 50);
    EXPECT_EQ(engine.FileHeight(), 40);
    // With an empty screen the size is how far the frame reaches from the origin: 5 + 10 = 15 wide
    // and 6 + 8 = 14 high.
    gif.width = gif.height = 0;
    ASSERT_EQ(engine.QueryFile(writeGif(dir.path("b.gif"), gif)), 0);
    EXPECT_EQ(engine.FileWidth(), 15);
    EXPECT_EQ(engine.FileHeight(), 14);
}

TEST(QueryFile, JpegSizeIsTheUprightSize) {
    TempDir dir;
    struct Case {
        int orientation;
        bool bigEndian;
        bool swapped;
    };
    // Orientations 5, 6 and 8 turn the picture onto its side, so 64 x 48 is reported as 48 x 64.
    // Orientation 3 is a half turn and keeps the sides, and 9 lies outside EXIF's range of 1 to 8
    // and counts as upright. Both byte orders are read.
    for (const Case c :
         {Case{1, false, false}, Case{3, true, false}, Case{5, false, true}, Case{6, false, true},
          Case{6, true, true}, Case{8, false, true}, Case{9, false, false}}) {
        JpegOptions options;
        options.width = 64, options.height = 48, options.exifOrientation = c.orientation,
        options.exifBigEndian = c.bigEndian;
        ImagingEngine engine(disk);
        ASSERT_EQ(engine.QueryFile(writeJpeg(dir.path("o.jpg"), options)), 0);
        EXPECT_EQ(engine.FileWidth(), c.swapped ? 48 : 64) << c.orientation;
        EXPECT_EQ(engine.FileHeight(), c.swapped ? 64 : 48) << c.orientation;
    }
}

TEST(QueryFile, ReadsPastALongHeader) {
    // An ICC profile far longer than the first read puts the frame header deep into the file.
    TempDir dir;
    JpegOptions options;
    options.width = 20, options.height = 10, options.iccProfile = std::string(600 * 1024, 'i');
    ImagingEngine engine(disk);
    ASSERT_EQ(engine.QueryFile(writeJpeg(dir.path("icc.jpg"), options)), 0);
    EXPECT_EQ(engine.FileWidth(), 20);
}

TEST(QueryFile, RefusesOtherFormatsAndMissingFilesAndForgetsTheLastFacts) {
    TempDir dir;
    ImagingEngine engine(disk);
    const std::string good = writeJpeg(dir.path("good.jpg"), JpegOptions{});
    struct Case {
        std::string path;
        int status;
    };
    // The PNG header holds zero bytes, so its length of 16 is given. Four bytes of a GIF signature
    // are still an unknown format, whereas a whole signature with a cut-off screen size is a
    // recognised but corrupt GIF.
    const Case cases[] = {
        {dir.write("png.gif", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)), imaging::errorUnknownFormat},
        {dir.write("text.jpg", "<html>not a picture</html>"), imaging::errorUnknownFormat},
        {dir.write("empty.gif", ""), imaging::errorUnknownFormat},
        {dir.write("short.gif", "GIF8"), imaging::errorUnknownFormat},
        {dir.path("missing.jpg"), imaging::errorFileNotFound},
        {dir.system(), imaging::errorFileNotFound},
        {dir.write("broken.gif", "GIF89a\x10"), imaging::errorCorruptImage},
    };
    // A good file is queried before each bad one, so the zeros afterwards show that the failed
    // query cleared the facts, not that they were never set.
    for (const Case& c : cases) {
        ASSERT_EQ(engine.QueryFile(good), 0);
        EXPECT_EQ(engine.QueryFile(c.path), c.status) << c.path;
        EXPECT_EQ(engine.FileWidth(), 0) << c.path;
        EXPECT_EQ(engine.FileSizeOnDisk(), 0) << c.path;
    }
}

TEST(QueryFile, LeavesTheHeldImageAlone) {
    TempDir dir;
    ImagingEngine engine(disk);
    ASSERT_EQ(engine.LoadFile(writeGif(dir.path("a.gif"), GifOptions{})), 0);
    const auto held = engine.ImageHandle();
    JpegOptions other;
    other.width = 10, other.height = 10;
    ASSERT_EQ(engine.QueryFile(writeJpeg(dir.path("b.jpg"), other)), 0);
    // The handle shows that the image was not replaced, and the width of 32, against the JPEG's
    // 10, that it was not overwritten in place.
    EXPECT_EQ(engine.ImageHandle(), held);
    EXPECT_EQ(engine.ImageHandle()->width, 32);
}

} // namespace
} // namespace kestrim::test
