// Damaged and hostile files must come back as a status: no crash, no hang, no huge allocation.
#include "platform/DiskFiles.h"
#include "ImagingTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace kestrim::test {
namespace {

platform::DiskFiles disk;

using imaging::ImagingEngine;

// Each call overwrites the same x.img and uses a new engine, so no state carries over from the
// previous input. A result of 0 means the picture loaded.
int loadBytes(const TempDir& dir, const std::string& bytes) {
    ImagingEngine engine(disk);
    return engine.LoadFile(dir.write("x.img", bytes));
}

// JPEG stores its sizes high byte first, GIF low byte first: 30001 is 0x7531, written as 75 31 or
// 31 75. The value must fit in 16 bits, and at + 1 must lie inside the string.
void put16(std::string& bytes, std::size_t at, unsigned value, bool bigEndian) {
    bytes[at + (bigEndian ? 1 : 0)] = static_cast<char>(value & 0xff);
    bytes[at + (bigEndian ? 0 : 1)] = static_cast<char>(value >> 8);
}

// Finds the baseline frame marker, or else the progressive one, and gives the offset of its 0xFF
// byte. Marker, segment length and precision take five bytes, so the height lies at +5 and the
// width at +7.
std::size_t frameHeaderAt(const std::string& jpeg) {
    const auto at = jpeg.find("\xFF\xC0");
    return at == std::string::npos ? jpeg.find("\xFF\xC2") : at;
}

TEST(CorruptInput, TruncatedGifIsRefusedAtEveryLength) {
    TempDir dir;
    GifOptions options;
    // The extension and the control block add more kinds of block for the cuts to fall in.
    options.loopingExtension = true;
    options.frames[0].control = true;
    const std::string gif = makeGif(options);
    ASSERT_EQ(loadBytes(dir, gif), 0);
    EXPECT_EQ(loadBytes(dir, gif.substr(0, gif.size() - 1)), 0) << "only the trailer is missing";
    // Stops before size - 1, the length just accepted above.
    for (std::size_t length = 0; length + 1 < gif.size(); ++length)
        ASSERT_NE(loadBytes(dir, gif.substr(0, length)), 0) << length;
}

TEST(CorruptInput, TruncatedJpegIsRefused) {
    TempDir dir;
    // Cuts advance by 29 bytes until they are within 40 of the end, then by one, which keeps the
    // test short but tries the tail closely. The longest cut drops just the two-byte end marker.
    for (bool progressive : {false, true}) {
        JpegOptions options;
        options.progressive = progressive;
        const std::string jpeg = makeJpeg(options);
        ASSERT_EQ(loadBytes(dir, jpeg), 0);
        // The decoder reads ahead past the last picture data, so a missing end marker looks
        // exactly like lost data and is refused too.
        for (std::size_t length = 0; length + 2 <= jpeg.size();
             length += (length + 40 < jpeg.size() ? 29 : 1))
            ASSERT_NE(loadBytes(dir, jpeg.substr(0, length)), 0)
                << length << (progressive ? " progressive" : "");
    }
}

TEST(CorruptInput, HugeDeclaredSizesAreRefusedBeforeDecoding) {
    TempDir dir;
    const std::string jpeg = makeJpeg(JpegOptions{});
    const std::size_t sof = frameHeaderAt(jpeg);
    ASSERT_NE(sof, std::string::npos);
    const std::string gif = makeGif(GifOptions{});
    // Starts past the 13 bytes of header and screen descriptor and a table of 16 colours, so that
    // a colour byte of 0x2C is not taken for the descriptor. Another default table size in
    // GifOptions would need another offset here.
    const std::size_t descriptor = gif.find('\x2C', 13 + 16 * 3);
    struct Case {
        unsigned width, height;
    };
    // The first case is large on one side only, 300,010 pixels in all. The second needs 1.2 GB as
    // RGB. The third has 4,290,250,000 pixels, which just fits in 32 bits, but its byte count does
    // not.
    for (const Case c : {Case{30001, 10}, Case{20000, 20000}, Case{65500, 65500}}) {
        std::string big = jpeg;
        put16(big, sof + 5, c.height, true);
        put16(big, sof + 7, c.width, true);
        EXPECT_EQ(loadBytes(dir, big), imaging::errorTooLarge) << c.width;
        ImagingEngine engine(disk);
        ASSERT_EQ(engine.QueryFile(dir.write("q.jpg", big)), 0) << "facts need no pixels";
        EXPECT_EQ(engine.FileWidth(), c.width);

        std::string bigGif = gif;
        put16(bigGif, 6, c.width, false);
        put16(bigGif, 8, c.height, false);
        EXPECT_EQ(loadBytes(dir, bigGif), imaging::errorTooLarge) << "screen " << c.width;
        // Starting again from the intact file leaves the screen small, so the frame's own size
        // must cause the refusal.
        bigGif = gif;
        put16(bigGif, descriptor + 5, c.width, false);
        put16(bigGif, descriptor + 7, c.height, false);
        EXPECT_EQ(loadBytes(dir, bigGif), imaging::errorTooLarge) << "frame " << c.width;
    }
}

TEST(CorruptInput, GarbageAfterTheSignatureIsRefused) {
    TempDir dir;
    std::string noise(4000, '\0');
    // A fixed seed gives the same noise on every run. The shift takes higher bits, since the low
    // bits of such a generator repeat quickly.
    unsigned state = 5;
    for (char& c : noise)
        c = static_cast<char>((state = state * 1103515245u + 12345u) >> 16);
    EXPECT_NE(loadBytes(dir, "GIF89a" + noise), 0);
    EXPECT_NE(loadBytes(dir, "\xFF\xD8\xFF" + noise), 0);
    ImagingEngine engine(disk);
    // The signature alone must settle the format; any other status will do.
    EXPECT_NE(engine.QueryFile(dir.write("g.gif", "GIF87a" + noise)), imaging::errorUnknownFormat);
}

TEST(CorruptInput, FlippedBytesNeverCrash) {
    // Whatever the status, a decoded picture must have the size its header promised.
    TempDir dir;
    const std::string originals[] = {makeJpeg(JpegOptions{}), makeGif(GifOptions{}), [] {
                                         JpegOptions s;
                                         s.progressive = true, s.exifOrientation = 6,
                                         s.colour = JpegColour::Ycck;
                                         return makeJpeg(s);
                                     }()};
    unsigned state = 11;
    auto next = [&state] { return (state = state * 1664525u + 1013904223u) >> 8; };
    for (const std::string& original : originals)
        for (int round = 0; round < 150; ++round) {
            std::string bytes = original;
            // Overwrites one to six bytes, growing with the round. The first three are spared, so
            // the file still starts like its format and reaches a decoder.
            for (int flips = 0; flips < 1 + round % 6; ++flips)
                bytes[3 + next() % (bytes.size() - 3)] = static_cast<char>(next());
            ImagingEngine engine(disk);
            const std::string path = dir.write("f.img", bytes);
            engine.QueryFile(path);
            if (engine.LoadFile(path) == 0) {
                const auto& image = *engine.ImageHandle();
                // Widening before multiplying keeps a large damaged size from overflowing the
                // product.
                EXPECT_EQ(image.rgb.size(), std::size_t(image.width) * std::size_t(image.height) * 3);
            }
        }
}

} // namespace
} // namespace kestrim::test
