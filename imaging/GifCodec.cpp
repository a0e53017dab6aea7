/*
 * Answers from a GIF's first image alone: its shown size, its pixels as RGB, and the memory
 * decoding takes. The three entry points each open their own GifDecoder over the bytes and walk to
 * the first image descriptor, so they share no state and need no order. Decoding checks sizes and
 * limits from the descriptor, reads the colour indices, then maps them through a palette onto the
 * canvas.
 */
#include "imaging/GifCodec.h"

#include "imaging/GifLib.h"

#include <algorithm>
#include <array>

namespace kestrim::imaging {
namespace {

using Palette = std::array<std::array<std::uint8_t, 3>, 256>;

ImageInfo shownSize(const GifDecoder& gif) {
    const GifImageDesc& frame = gif->Image;
    if (gif->SWidth > 0 && gif->SHeight > 0)
        return {gif->SWidth, gif->SHeight};
    // With no usable screen, a frame 10 wide at Left 2 gives a width of 12.
    return {frame.Left + frame.Width, frame.Top + frame.Height};
}

// Indices past the table's end draw black, as browsers do.
Palette paletteOf(const ColorMapObject& map, int transparentIndex) {
    Palette palette{};
    for (int i = 0; i < std::min(map.ColorCount, 256); ++i) {
        const GifColorType& c = map.Colors[i];
        palette[static_cast<std::size_t>(i)] = {c.Red, c.Green, c.Blue};
    }
    // Set after the table is copied, so white replaces the table's own colour; -1 means no
    // transparency.
    if (transparentIndex >= 0 && transparentIndex < 256)
        palette[static_cast<std::size_t>(transparentIndex)] = {255, 255, 255};
    return palette;
}

// LZW gives at most one code per bit of data and giflib at most 4096 pixels per code: a frame
// larger than this many pixels per byte left in the file cannot be filled and is refused unread.
constexpr std::uint64_t maxPixelsPerDataByte = 8 * 4096;

// Widened before multiplying: 50000 by 50000 would overflow int. Negative sides count as 0.
std::uint64_t frameIndexBytes(const GifImageDesc& frame) {
    return static_cast<std::uint64_t>(std::max(frame.Width, 0)) * static_cast<std::uint64_t>(std::max(frame.Height, 0));
}

std::uint64_t memoryOf(const ImageInfo& canvas, const GifImageDesc& frame) {
    return rgbBytes(canvas.width, canvas.height) + frameIndexBytes(frame);
}

void paintFrame(DecodedImage& image, const GifImageDesc& frame, const PixelBuffer& indices,
                const Palette& palette) {
    // Clips to the canvas: Left 90 and Width 20 on a canvas 100 wide leave 10. A frame wholly
    // outside gives zero or less and paints nothing. Left and Top must not be negative.
    const int visible = std::min(frame.Width, image.width - frame.Left);
    const int rows = std::min(frame.Height, image.height - frame.Top);
    for (int y = 0; y < rows && visible > 0; ++y) {
        const GifPixelType* row = indices.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.Width);
        std::uint8_t* to = image.rgb.data() +
                           (static_cast<std::size_t>(frame.Top + y) * static_cast<std::size_t>(image.width) +
                            static_cast<std::size_t>(frame.Left)) *
                               3;
        for (int x = 0; x < visible; ++x, to += 3) {
            const auto& colour = palette[row[x]];
            to[0] = colour[0], to[1] = colour[1], to[2] = colour[2];
        }
    }
}

} // namespace

int readGifInfo(std::string_view bytes, ImageInfo& info, bool& ranOutOfData) {
    GifDecoder gif(bytes);
    int transparentIndex = -1;
    const bool found = gif.isOpen() && gif.toFirstImage(transparentIndex);
    // Taken before the failure return, so the caller learns of a short read in that case too.
    ranOutOfData = gif.ranOutOfData();
    if (!found)
        return errorCorruptImage;
    info = shownSize(gif);
    return 0;
}

int decodeGif(std::string_view bytes, DecodedImage& image, const DecodeLimits& limits) {
    GifDecoder gif(bytes);
    int transparentIndex = -1;
    if (!gif.isOpen() || !gif.toFirstImage(transparentIndex))
        return errorCorruptImage;
    const GifImageDesc frame = gif->Image;
    const ImageInfo canvas = shownSize(gif);
    if (frame.Width <= 0 || frame.Height <= 0)
        return errorCorruptImage;
    if (!decodableSize(canvas.width, canvas.height) || !decodableSize(frame.Width, frame.Height) ||
        memoryOf(canvas, frame) > limits.maxPictureBytes)
        return errorTooLarge;
    const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    // With 10 bytes left at most 327,680 pixels pass, so a 1000 by 1000 frame is refused before
    // its indices are allocated.
    if (!map || frame.Left < 0 || frame.Top < 0 || frameIndexBytes(frame) > gif.bytesLeft() * maxPixelsPerDataByte)
        return errorCorruptImage;
    // Not filled first: the read writes every index or fails.
    PixelBuffer indices(frameIndexBytes(frame));
    if (!gif.readImage(indices.data()))
        return errorCorruptImage;
    DecodedImage out;
    out.width = canvas.width;
    out.height = canvas.height;
    // White where the frame leaves the canvas uncovered; a frame over the whole canvas paints it all.
    const bool covers = frame.Left == 0 && frame.Top == 0 && frame.Width >= canvas.width && frame.Height >= canvas.height;
    if (covers)
        out.rgb.resize(rgbBytes(out.width, out.height));
    else
        out.rgb.assign(rgbBytes(out.width, out.height), 255);
    paintFrame(out, frame, indices, paletteOf(*map, transparentIndex));
    // The caller's picture is replaced only here, so a failed decode leaves it as it was.
    image = std::move(out);
    return 0;
}

std::uint64_t gifDecodeMemory(std::string_view bytes) {
    GifDecoder gif(bytes);
    int transparentIndex = -1;
    if (!gif.isOpen() || !gif.toFirstImage(transparentIndex))
        return 0;
    // The same sum decodeGif holds against its limit; 0 means no image was found.
    return memoryOf(shownSize(gif), gif->Image);
}

} // namespace kestrim::imaging
