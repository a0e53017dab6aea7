#include "imaging/GifProbe.h"

#include "imaging/GifBlockReader.h"

namespace kestrim::imaging {
namespace {

constexpr std::uint8_t extensionIntroducer = 0x21;
constexpr std::uint8_t applicationLabel = 0xFF;
constexpr std::uint8_t commentLabel = 0xFE;
constexpr std::uint8_t controlLabel = 0xF9;
constexpr std::uint8_t imageSeparator = 0x2C;
constexpr std::uint8_t trailer = 0x3B;

std::size_t colourTableBytes(std::uint8_t packed) {
    return 3u << ((packed & 7) + 1);
}

// Application and comment extensions ahead of the first control extension are passed over;
// false when the walk ends at the trailer (or a 0 byte, which is also what the end of file reads as).
bool passLeadingExtensions(GifBlockReader& in) {
    while (in.peek(1) == extensionIntroducer) {
        if (in.peek(2) == applicationLabel) {
            in.skip(3 + 8 + 3);
            in.skipSubBlocks();
        } else if (in.peek(2) == commentLabel) {
            in.skip(2);
            in.skipSubBlocks();
        } else {
            return true;
        }
        if (in.peek(1) == trailer || in.peek(1) == 0)
            return false;
    }
    return true;
}

struct FirstImage {
    int transparentIndex = -1;
    std::string localColourTable;
};

// The control extension is taken to be 4 bytes long and to be followed at once by the image
// descriptor; neither is checked, as the field layout is all that matters here.
FirstImage readControlAndDescriptor(GifBlockReader& in) {
    FirstImage image;
    if (in.peek(1) != extensionIntroducer || in.peek(2) != controlLabel)
        return image;
    in.skip(3);
    const std::uint8_t control = in.readByte();
    in.skip(2);
    const std::uint8_t index = in.readByte();
    in.skip(1 + 9);
    const std::uint8_t packed = in.readByte();
    if (packed & 0x80)
        image.localColourTable = in.read(colourTableBytes(packed));
    if (control & 1)
        image.transparentIndex = index;
    return image;
}

} // namespace

std::string probeGifTransparency(const platform::Files& files, const std::string& path) {
    GifBlockReader in(files, path);
    return probeGifTransparency(in);
}

std::string probeGifTransparency(GifBlockReader& in) {
    std::string globalColourTable;
    if (in.read(6).substr(0, 3) == "GIF") {
        in.skip(4);
        const std::uint8_t packed = in.readByte();
        in.skip(2);
        if (packed & 0x80)
            globalColourTable = in.read(colourTableBytes(packed));
    }
    if (!passLeadingExtensions(in))
        return {};
    const FirstImage image = readControlAndDescriptor(in);
    if (image.transparentIndex < 0)
        return {};
    const std::string& table = image.localColourTable.empty() ? globalColourTable : image.localColourTable;
    const std::size_t at = 3 * static_cast<std::size_t>(image.transparentIndex);
    return at < table.size() ? table.substr(at, 3) : std::string();
}

bool isAnimatedGif(const platform::Files& files, const std::string& path) {
    GifBlockReader in(files, path);
    return isAnimatedGif(in);
}

bool isAnimatedGif(GifBlockReader& in) {
    if (in.read(6).substr(0, 3) != "GIF")
        return false;
    in.skip(4);
    const std::uint8_t screenPacked = in.readByte();
    in.skip(2 + ((screenPacked & 0x80) ? colourTableBytes(screenPacked) : 0));
    int images = 0;
    for (;;) {
        const std::uint8_t introducer = in.readByte();
        if (introducer == extensionIntroducer) {
            in.skip(1);
            in.skipSubBlocks();
        } else if (introducer == imageSeparator) {
            if (++images > 1)
                return true;
            in.skip(8);
            const std::uint8_t packed = in.readByte();
            in.skip(((packed & 0x80) ? colourTableBytes(packed) : 0) + 1); // table, LZW code size
            in.skipSubBlocks();
        } else {
            return false; // the trailer, the end of the file, or a byte that starts no block
        }
    }
}

} // namespace kestrim::imaging
