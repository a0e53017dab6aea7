#include "imaging/GifFrameReader.h"

#include "imaging/ImageFormat.h"
#include "imaging/ImagingEngine.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace kestrim::imaging {
namespace {

// As in decodeGif: LZW gives at most one code per bit of data and giflib at most 4096 pixels per
// code, so a frame larger than this many pixels per byte left in the file cannot be filled.
constexpr std::uint64_t maxPixelsPerDataByte = 8 * 4096;
constexpr std::uint32_t opaqueBlack = 0xFF000000u;

// What a graphic control extension says of the image that follows it.
struct FrameControl {
    int delayMs = 0;
    int disposal = DISPOSAL_UNSPECIFIED;
    int transparentIndex = NO_TRANSPARENT_COLOR;
};

enum class Next { Image, End, Bad };

bool isLoopingBlock(int code, const GifByteType* block) {
    return code == APPLICATION_EXT_FUNC_CODE && block && block[0] == 11 &&
           std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0;
}

// Reads an extension to its end, keeping what the frames need of it.
bool readExtension(GifDecoder& gif, int code, GifByteType* block, FrameControl& control, int& loops) {
    if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
        GraphicsControlBlock gcb;
        // Only the first four bytes carry fields; a longer block is read the same way.
        if (DGifExtensionToGCB(4, block + 1, &gcb) == GIF_OK)
            control = {gcb.DelayTime * 10, gcb.DisposalMode, gcb.TransparentColor};
    }
    bool looping = isLoopingBlock(code, block);
    while (block) {
        if (DGifGetExtensionNext(gif.get(), &block) != GIF_OK)
            return false;
        if (looping && block && block[0] >= 3 && block[1] == 1) {
            loops = block[2] | block[3] << 8;
            looping = false;
        }
    }
    return true;
}

// Passes over extensions to the next image descriptor, which is read into gif->Image.
Next toNextImage(GifDecoder& gif, FrameControl& control, int& loops) {
    control = {};
    for (;;) {
        if (gif.bytesLeft() == 0)
            return Next::End;
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) != GIF_OK)
            return Next::Bad;
        if (type == TERMINATE_RECORD_TYPE)
            return Next::End;
        if (type == IMAGE_DESC_RECORD_TYPE)
            return DGifGetImageDesc(gif.get()) == GIF_OK ? Next::Image : Next::Bad;
        if (type != EXTENSION_RECORD_TYPE)
            return Next::Bad;
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif.get(), &code, &block) != GIF_OK ||
            !readExtension(gif, code, block, control, loops))
            return Next::Bad;
    }
}

// Passes over the image data as stored, without decoding it.
bool skipImageData(GifDecoder& gif) {
    int codeSize = 0;
    GifByteType* block = nullptr;
    if (DGifGetCode(gif.get(), &codeSize, &block) != GIF_OK)
        return false;
    while (block)
        if (DGifGetCodeNext(gif.get(), &block) != GIF_OK)
            return false;
    return true;
}

std::uint64_t pixelsOf(int width, int height) {
    return static_cast<std::uint64_t>(std::max(width, 0)) * static_cast<std::uint64_t>(std::max(height, 0));
}

// Indices past the table's end draw black, as browsers do.
std::array<std::uint32_t, 256> paletteOf(const ColorMapObject& map) {
    std::array<std::uint32_t, 256> palette;
    palette.fill(opaqueBlack);
    for (int i = 0; i < std::min(map.ColorCount, 256); ++i) {
        const GifColorType& c = map.Colors[i];
        palette[static_cast<std::size_t>(i)] =
            opaqueBlack | std::uint32_t{c.Red} << 16 | std::uint32_t{c.Green} << 8 | c.Blue;
    }
    return palette;
}

} // namespace

GifFrameReader::GifFrameReader(std::string_view bytes, const AnimationLimits& limits)
    : bytes_(bytes), gif_(bytes) {
    status_ = gif_.isOpen() ? walk(limits) : errorCorruptImage;
}

std::uint64_t GifFrameReader::memoryBytes() const {
    return pixelsOf(width_, height_) * 2 * sizeof(std::uint32_t) + largestFrame_;
}

int GifFrameReader::walk(const AnimationLimits& limits) {
    GifDecoder gif(bytes_);
    if (!gif.isOpen())
        return errorCorruptImage;
    std::uint64_t work = 0;
    FrameControl control;
    int loops = -1;
    // Whatever follows the last whole frame but a trailer (junk, a cut-off block) ends the
    // animation, as it does in browsers; a frame whose data is cut short is refused.
    while (toNextImage(gif, control, loops) == Next::Image) {
        const GifImageDesc& frame = gif->Image;
        if (frameCount_ == 0) {
            const bool screen = gif->SWidth > 0 && gif->SHeight > 0;
            width_ = screen ? gif->SWidth : frame.Left + frame.Width;
            height_ = screen ? gif->SHeight : frame.Top + frame.Height;
            if (!decodableSize(width_, height_))
                return errorTooLarge;
        }
        if (frame.Width <= 0 || frame.Height <= 0 || (!frame.ColorMap && !gif->SColorMap))
            return errorCorruptImage;
        if (!decodableSize(frame.Width, frame.Height))
            return errorTooLarge;
        const std::uint64_t framePixels = pixelsOf(frame.Width, frame.Height);
        if (framePixels > gif.bytesLeft() * maxPixelsPerDataByte)
            return errorCorruptImage;
        largestFrame_ = std::max(largestFrame_, framePixels);
        work += pixelsOf(width_, height_) + framePixels;
        if (++frameCount_ > limits.maxFrames || work > limits.maxWorkPixels ||
            memoryBytes() > limits.picture.maxPictureBytes)
            return errorTooLarge;
        if (!skipImageData(gif))
            return errorCorruptImage;
    }
    if (frameCount_ == 0)
        return errorCorruptImage;
    loopCount_ = loops < 0 ? 1 : loops == 0 ? 0 : std::min(loops + 1, 65535);
    return 0;
}

bool GifFrameReader::fail() {
    status_ = errorCorruptImage;
    return false;
}

bool GifFrameReader::next() {
    if (status_ || framesRead_ == frameCount_)
        return false;
    FrameControl control;
    int loops = 0;
    if (toNextImage(gif_, control, loops) != Next::Image)
        return fail();
    // Not filled first: the read writes every index or fails.
    PixelBuffer indices(pixelsOf(gif_->Image.Width, gif_->Image.Height));
    if (!gif_.readImage(indices.data()))
        return fail();
    if (canvas_.empty())
        canvas_.assign(pixelsOf(width_, height_), 0);
    dispose();
    if (control.disposal == DISPOSE_PREVIOUS)
        saved_ = canvas_;
    paint(gif_->Image, indices, control.transparentIndex);
    pendingDisposal_ = control.disposal;
    delayMs_ = control.delayMs;
    ++framesRead_;
    return true;
}

void GifFrameReader::dispose() {
    if (pendingDisposal_ == DISPOSE_BACKGROUND) {
        // Browsers clear to transparent rather than to the screen's background colour.
        for (int y = lastRect_.top; y < lastRect_.bottom; ++y)
            std::fill_n(canvas_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + lastRect_.left,
                        lastRect_.right - lastRect_.left, 0u);
    } else if (pendingDisposal_ == DISPOSE_PREVIOUS) {
        canvas_.swap(saved_);
    }
}

void GifFrameReader::paint(const GifImageDesc& frame, const PixelBuffer& indices,
                           int transparentIndex) {
    const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif_->SColorMap;
    const std::array<std::uint32_t, 256> palette = paletteOf(*map);
    lastRect_ = {std::min(frame.Left, width_), std::min(frame.Top, height_),
                 std::min(frame.Left + frame.Width, width_), std::min(frame.Top + frame.Height, height_)};
    for (int y = lastRect_.top; y < lastRect_.bottom; ++y) {
        const GifPixelType* row =
            indices.data() + static_cast<std::size_t>(y - frame.Top) * static_cast<std::size_t>(frame.Width);
        std::uint32_t* to = canvas_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
        for (int x = lastRect_.left; x < lastRect_.right; ++x)
            if (row[x - frame.Left] != transparentIndex)
                to[x] = palette[row[x - frame.Left]];
    }
}

} // namespace kestrim::imaging
