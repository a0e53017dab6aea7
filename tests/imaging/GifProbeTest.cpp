/*
 * Checks two questions put to GIF files: which colour is transparent in the first image, answered
 * as three raw RGB bytes or as an empty string, and whether the file holds more than one image.
 * Fixtures build the bytes from option structs, a temporary directory made by the test holds them,
 * and the probes read them back through one shared disk object. Each question can be asked by
 * path, or of a block reader, which is rewound between questions.
 */
#include "platform/DiskFiles.h"
#include "imaging/FileBytes.h"
#include "imaging/GifProbe.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace kestrim::test {
namespace {

platform::DiskFiles disk;

using imaging::isAnimatedGif;
using imaging::probeGifTransparency;

// The probe answers in raw bytes, so a component of 0 must stay a character of the string; the
// braced list keeps it, where a C string would end there.
std::string bytesOf(Rgb c) {
    return {char(c.r), char(c.g), char(c.b)};
}

// Relies on a default GifOptions already having one frame. The index is not held to the palette
// size, so a caller can pass one beyond the table.
GifOptions transparentGif(int index) {
    GifOptions options;
    options.frames[0].control = options.frames[0].transparent = true;
    options.frames[0].transparentIndex = index;
    return options;
}

TEST(GifProbe, AnswersTheTransparentColourOfTheFirstImage) {
    TempDir dir;
    // These must be the palettes the fixture writes when the options name none: 16 global colours
    // and 8 local ones. Entry 5 lies inside both.
    const auto global = defaultPalette(16, 1);
    const auto local = defaultPalette(8, 2);
    GifOptions withLocal = transparentGif(5);
    withLocal.frames[0].localColours = 8;
    GifOptions afterExtensions = transparentGif(5);
    afterExtensions.loopingExtension = afterExtensions.comment = true;
    GifOptions cleared = transparentGif(5);
    // Index 5 stays in the control block while its flag is off, so the flag alone must decide.
    cleared.frames[0].transparent = false;
    GifOptions old = transparentGif(5);
    old.gif89 = false;
    GifOptions lateControl = transparentGif(5);
    lateControl.controlAfterFirstImage = true;
    lateControl.frames.push_back(GifFrameOptions{});
    GifOptions pastTable = transparentGif(200);
    GifOptions plain;
    plain.gif89 = false;

    struct Case {
        const char* name;
        GifOptions options;
        std::string answer;
    };
    const Case cases[] = {
        {"global table", transparentGif(5), bytesOf(global[5])},
        {"local table first", withLocal, bytesOf(local[5])},
        {"application and comment passed over", afterExtensions, bytesOf(global[5])},
        {"index without the flag", cleared, ""},
        {"control block after the first image", lateControl, ""},
        {"index past the table", pastTable, ""},
        {"GIF87a without extensions", plain, ""},
        // The probe follows the blocks, not the version, so a control block in a GIF87a still counts.
        {"GIF87a holding a control block", old, bytesOf(global[5])},
    };
    for (const Case& c : cases)
        EXPECT_EQ(probeGifTransparency(disk, writeGif(dir.path("p.gif"), c.options)), c.answer) << c.name;
}

TEST(GifProbe, AnswersEmptyForFilesWithoutAFirstControlBlock) {
    TempDir dir;
    GifOptions extensionsOnly;
    extensionsOnly.loopingExtension = extensionsOnly.comment = true;
    extensionsOnly.frames.clear();
    // Plain text extension ahead of the control block.
    std::string plainText = makeGif(transparentGif(5));
    // The header takes 6 bytes, the screen descriptor 7 and the 16-colour table 48, so the
    // insertion lands on the first block. The literal is split because "\x02ab" would be read as
    // one hex escape, and the length 6 keeps the closing zero byte. The valid control block behind
    // the text must not be answered.
    plainText.insert(13 + 48, std::string("\x21\x01\x02"
                                          "ab"
                                          "\x00",
                                          6));
    const std::string cases[] = {
        writeGif(dir.path("ext.gif"), extensionsOnly),
        writeJpeg(dir.path("photo.gif"), JpegOptions{}),
        dir.write("plaintext.gif", plainText),
        dir.write("empty.gif", ""),
        dir.path("missing.gif"),
        dir.system(),
    };
    for (const std::string& path : cases)
        EXPECT_EQ(probeGifTransparency(disk, path), "") << path;
}

TEST(GifProbe, TruncatedAndLyingFilesReadAsZeros) {
    TempDir dir;
    const std::string full = makeGif(transparentGif(5));
    // Every prefix: nothing crashes; once the control block's index is in, the answer is the
    // table entry, read as zeros where the file has ended.
    for (std::size_t length = 0; length <= full.size(); ++length) {
        // An answer is whole or absent: a file ending inside the table must not give one or two
        // bytes.
        const std::string answer = probeGifTransparency(disk, dir.write("t.gif", full.substr(0, length)));
        EXPECT_TRUE(answer.empty() || answer.size() == 3) << length;
    }
    // A screen that claims a 256-colour table, then a control block, then the end of the file.
    const std::string lying = std::string("GIF89a\x01\x00\x01\x00\xF7\x00\x00", 13) + std::string(9, '\x21');
    // In 0xF7 the top bit announces a global table and the low three bits size it: 2^(7+1) = 256
    // entries, 768 bytes. Nine bytes follow, so the file ends inside the table.
    EXPECT_EQ(probeGifTransparency(disk, dir.write("l.gif", lying)), "");
    // Flags 0x80 mean a table of 2^(0+1) = 2 entries, 6 bytes. The control block sets the
    // transparent flag and ends right after index 1, so the answer is the second entry, 4 5 6.
    const std::string cut = std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13) +
                            "\x01\x02\x03\x04\x05\x06" + std::string("\x21\xF9\x04\x01\x00\x00\x01", 7);
    EXPECT_EQ(probeGifTransparency(disk, dir.write("c.gif", cut)), "\x04\x05\x06");
}

TEST(GifProbe, TellsAnimatedGifsApart) {
    TempDir dir;
    GifOptions animated;
    animated.loopingExtension = animated.comment = true;
    animated.frames.resize(3);
    animated.frames[0].localColours = 4;
    animated.frames[0].interlaced = true;
    // The one control block in this file, which makes it the landmark for finding the second frame
    // below.
    animated.frames[1].control = true;
    const std::string animatedBytes = makeGif(animated);
    EXPECT_TRUE(isAnimatedGif(disk, dir.write("a.gif", animatedBytes)));
    EXPECT_FALSE(isAnimatedGif(disk, writeGif(dir.path("s.gif"), transparentGif(1))));
    EXPECT_FALSE(isAnimatedGif(disk, writeJpeg(dir.path("j.gif"), JpegOptions{})));
    EXPECT_FALSE(isAnimatedGif(disk, dir.path("missing.gif")));
    // Cut inside the second frame's descriptor: its separator is already there.
    const std::size_t second = animatedBytes.find('\x2C', animatedBytes.find("\x21\xF9"));
    EXPECT_TRUE(isAnimatedGif(disk, dir.write("cut.gif", animatedBytes.substr(0, second + 3))));
    // A control block is 8 bytes long and ends where the separator begins, so this cut drops it
    // whole and leaves a single image.
    EXPECT_FALSE(isAnimatedGif(disk, dir.write("cut1.gif", animatedBytes.substr(0, second - 8))));
}

// A first image far larger than the reader's chunks, so that the walk to the second one reads
// many, and both questions asked of one reader as a run asks them.
TEST(GifProbe, WalksLargeFramesAndAnswersBothQuestionsFromOneReader) {
    TempDir dir;
    GifOptions large;
    large.width = 600;
    large.height = 500;
    large.globalColours = 256;
    large.frames.resize(2);
    // Transparency belongs to the second frame here, so the first image's answer must stay empty.
    large.frames[1].control = large.frames[1].transparent = true;
    const std::string animated = dir.write("big.gif", makeGif(large));
    // Guards the premise: were the 300,000 pixels to compress well, the walk would cross few
    // chunks and prove little.
    ASSERT_GT(imaging::readFilePrefix(disk, animated, 1 << 20)->size(), 200'000u);
    large.frames.resize(1);
    const std::string still = dir.write("still.gif", makeGif(large));
    for (const auto& [path, isAnimated] : {std::pair{animated, true}, std::pair{still, false}}) {
        EXPECT_EQ(isAnimatedGif(disk, path), isAnimated) << path;
        imaging::GifBlockReader gif(disk, path);
        EXPECT_EQ(probeGifTransparency(gif), "") << path;
        // The first question has moved the reader on through the blocks; the second has to count
        // images from the start.
        gif.rewind();
        EXPECT_EQ(isAnimatedGif(gif), isAnimated) << path;
    }
    imaging::GifBlockReader transparent(disk, writeGif(dir.path("t.gif"), transparentGif(1)));
    EXPECT_EQ(probeGifTransparency(transparent).size(), 3u);
    transparent.rewind();
    EXPECT_FALSE(isAnimatedGif(transparent));
}

#ifndef _WIN32
TEST(GifProbe, AFifoNamedLikeAPictureIsReadAsAnEmptyFile) {
    TempDir dir;
    // Opening a FIFO for reading normally waits for a writer, and none comes here, so a plain open
    // would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(dir.hostPath("x.gif").c_str(), 0600), 0);
    EXPECT_EQ(probeGifTransparency(disk, dir.path("x.gif")), "");
    EXPECT_FALSE(isAnimatedGif(disk, dir.path("x.gif")));
    // Unlike the probes, which give their ordinary negative answers, the prefix reader reports
    // that it has no value.
    EXPECT_FALSE(imaging::readFilePrefix(disk, dir.path("x.gif"), 16));
}
#endif

} // namespace
} // namespace kestrim::test
