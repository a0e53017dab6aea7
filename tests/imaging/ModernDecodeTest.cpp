// The WebP and AVIF decoders take hostile bytes too (previews of files found on a site): every
// damaged or lying file comes back as a status, a lying size before its pixels are allocated.
#include "ImagingTestSupport.h"
#include "imaging/AvifCodec.h"
#include "imaging/ModernFormats.h"
#include "imaging/WebpCodec.h"

#include <gtest/gtest.h>
#include <webp/encode.h>

namespace kestrim::test {
namespace {

using imaging::DecodedImage;

DecodedImage smallPicture() {
    DecodedImage image;
    image.width = 40;
    image.height = 30;
    const auto rgb = testPicture(40, 30);
    image.rgb.assign(rgb.begin(), rgb.end());
    return image;
}

// The lossy WebP in the simple format (its VP8 chunk alone in the container), whose frame header
// stands at a known place: the encoder writes the extended format, with the program's XMP packet.
std::string lossyWebp() {
    std::string webp;
    EXPECT_EQ(imaging::encodeLossyWebp(smallPicture(), 60, webp), 0);
    const std::size_t at = webp.find("VP8 ");
    EXPECT_NE(at, std::string::npos);
    const std::uint32_t length = static_cast<unsigned char>(webp[at + 4]) |
                                 static_cast<unsigned char>(webp[at + 5]) << 8 |
                                 static_cast<unsigned char>(webp[at + 6]) << 16 |
                                 static_cast<std::uint32_t>(static_cast<unsigned char>(webp[at + 7])) << 24;
    const std::string chunk = webp.substr(at, 8 + length + (length & 1));
    const std::uint32_t riff = static_cast<std::uint32_t>(4 + chunk.size());
    std::string simple = "RIFF";
    for (int shift = 0; shift < 32; shift += 8)
        simple += static_cast<char>((riff >> shift) & 255);
    return simple + "WEBP" + chunk;
}

std::string animatedWebp() {
    GifOptions options;
    options.frames.resize(2);
    options.frames[1].localColours = 4; // another palette: another picture
    std::string webp;
    EXPECT_EQ(imaging::losslessWebpOfGif(makeGif(options), webp), 0);
    return webp;
}

std::string avif() {
    std::string bytes;
    EXPECT_EQ(imaging::encodeAvif(smallPicture(), 50, bytes), 0);
    return bytes;
}

std::string withBytes(std::string bytes, std::size_t at, std::initializer_list<unsigned> values) {
    for (unsigned v : values)
        bytes[at++] = static_cast<char>(v);
    return bytes;
}

// The width and height of AVIF's image spatial extents box, 4 bytes each, big-endian.
std::string withExtents(std::string bytes, std::uint32_t width, std::uint32_t height) {
    const std::size_t at = bytes.find("ispe") + 8;
    return withBytes(bytes, at,
                     {width >> 24, (width >> 16) & 255, (width >> 8) & 255, width & 255, height >> 24,
                      (height >> 16) & 255, (height >> 8) & 255, height & 255});
}

using Decoder = int (*)(std::string_view, DecodedImage&, const imaging::DecodeLimits&);

// A lossy WebP decodes to the pixels its RGBA gives on white, straight to RGB where it has no
// alpha, through RGBA where an ALPH chunk gives it some.
TEST(ModernDecode, ALossyWebpDecodesAsItsRgbaOnWhite) {
    std::string opaque;
    ASSERT_EQ(imaging::encodeLossyWebp(smallPicture(), 60, opaque), 0);
    const DecodedImage picture = smallPicture();
    std::vector<std::uint8_t> rgba;
    for (std::size_t i = 0; i < picture.rgb.size(); i += 3)
        rgba.insert(rgba.end(), {picture.rgb[i], picture.rgb[i + 1], picture.rgb[i + 2],
                                 static_cast<std::uint8_t>(i % 255)});
    std::uint8_t* encoded = nullptr;
    const std::size_t size = WebPEncodeRGBA(rgba.data(), 40, 30, 40 * 4, 60, &encoded);
    const std::string translucent(reinterpret_cast<const char*>(encoded), size);
    WebPFree(encoded);
    ASSERT_NE(translucent.find("ALPH"), std::string::npos);
    for (const std::string& bytes : {opaque, lossyWebp(), translucent}) {
        DecodedImage decoded;
        imaging::WebpAnimation played;
        ASSERT_EQ(imaging::decodeWebp(bytes, decoded), 0);
        ASSERT_EQ(imaging::decodeWebpAnimation(bytes, played), 0);
        ASSERT_EQ(played.frames.size(), 1u);
        EXPECT_EQ(decoded.rgb, imaging::onWhite(played.frames[0].canvas).rgb);
    }
}

TEST(ModernDecode, SeedsDecodeToTheirSize) {
    DecodedImage image;
    EXPECT_EQ(imaging::decodeWebp(lossyWebp(), image), 0);
    EXPECT_EQ(image.width, 40);
    EXPECT_EQ(imaging::decodeWebp(animatedWebp(), image), 0);
    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(imaging::decodeAvif(avif(), image), 0);
    EXPECT_EQ(image.height, 30);
    EXPECT_EQ(image.rgb.size(), 40u * 30 * 3);
}

TEST(ModernDecode, LyingAndForeignFilesAreRefused) {
    const std::string webp = lossyWebp(), animated = animatedWebp(), av = avif();
    imaging::DecodeLimits small;
    small.maxPictureBytes = 1 << 20;
    struct Case {
        const char* what;
        Decoder decoder;
        std::string bytes;
        imaging::DecodeLimits limits;
        int status;
    };
    // The lossy frame header holds 14-bit sides at 26 and 28; the extended header 24-bit
    // sides less one at 24 and 27.
    const Case cases[] = {
        {"WebP claiming 16383 x 16383",
         imaging::decodeWebp,
         withBytes(webp, 26, {255, 63, 255, 63}),
         {},
         imaging::errorTooLarge},
        {"WebP over small limits", imaging::decodeWebp, withBytes(webp, 26, {0, 4, 0, 4}), small,
         imaging::errorTooLarge},
        {"WebP claiming more than its data holds",
         imaging::decodeWebp,
         withBytes(webp, 26, {0, 4, 0, 4}),
         {},
         imaging::errorCorruptImage},
        {"animation claiming a huge canvas",
         imaging::decodeWebp,
         withBytes(animated, 24, {255, 63, 0, 255, 63, 0}),
         {},
         imaging::errorTooLarge},
        {"animation whose frames overflow its canvas",
         imaging::decodeWebp,
         withBytes(animated, 24, {7, 0, 0, 7, 0, 0}),
         {},
         imaging::errorCorruptImage},
        {"a JPEG given as WebP", imaging::decodeWebp, makeJpeg({}), {}, imaging::errorUnknownFormat},
        {"AVIF claiming 20000 x 20000",
         imaging::decodeAvif,
         withExtents(av, 20000, 20000),
         {},
         imaging::errorCorruptImage},
        {"AVIF over small limits", imaging::decodeAvif, withExtents(av, 450, 450), small,
         imaging::errorTooLarge},
        {"AVIF beyond what libavif is let take", imaging::decodeAvif, withExtents(av, 1000, 1000), small,
         imaging::errorCorruptImage},
        {"AVIF of no size", imaging::decodeAvif, withExtents(av, 0, 0), {}, imaging::errorCorruptImage},
        {"a WebP given as AVIF", imaging::decodeAvif, webp, {}, imaging::errorUnknownFormat},
    };
    for (const Case& c : cases) {
        DecodedImage image;
        image.width = 5;
        EXPECT_EQ(c.decoder(c.bytes, image, c.limits), c.status) << c.what;
        EXPECT_EQ(image.width, 5) << c.what << ": a refusal leaves the image alone";
    }
}

TEST(ModernDecode, EveryCutOfAFileIsRefused) {
    struct Case {
        const char* what;
        Decoder decoder;
        std::string bytes;
    };
    const Case cases[] = {{"lossy WebP", imaging::decodeWebp, lossyWebp()},
                          {"animated WebP", imaging::decodeWebp, animatedWebp()},
                          {"AVIF", imaging::decodeAvif, avif()}};
    for (const Case& c : cases)
        for (std::size_t n = 0; n < c.bytes.size(); ++n) {
            DecodedImage image;
            ASSERT_NE(c.decoder(c.bytes.substr(0, n), image, {}), 0) << c.what << " cut at " << n;
        }
}

} // namespace
} // namespace kestrim::test
