#include "imaging/GifCodec.h"

#include "imaging/GifLib.h"

#include <algorithm>
#include <array>
#include <vector>

namespace kestrim::imaging {
namespace {

using Palette = std::array<std::array<std::uint8_t, 3>, 256>;

ImageInfo shownSize(const GifDecoder& gif) {
    const GifImageDesc& frame = gif->Image;
    if (gif->SWidth > 0 && gif->SHeight > 0)
        return {gif->SWidth, gif->SHeight};
    return {frame.Left + frame.Width, frame.Top + frame.Height};
}

// Indices past the table's end draw black, as browsers do.
Palette paletteOf(const ColorMapObject& map, int transparentIndex) {
    Palette palette{};
    for (int i = 0; i < std::min(map.ColorCount, 256); ++i) {
        const GifColorType& c = map.Colors[i];
        palette[static_cast<std::size_t>(i)] = {c.Red, c.Green, c.Blue};
    }
    if (transparentIndex >= 0 && transparentIndex < 256)
        palette[static_cast<std::size_t>(transparentIndex)] = {255, 255, 255};
    return palette;
}

void paintRow(DecodedImage& image, const GifImageDesc& frame, int y, const GifPixelType* row,
              const Palette& palette) {
    const int canvasY = frame.Top + y;
    const int visible = std::min(frame.Width, image.width - frame.Left);
    if (canvasY >= image.height || visible <= 0)
        return;
    std::uint8_t* to =
        image.rgb.data() + (static_cast<std::size_t>(canvasY) * static_cast<std::size_t>(image.width) +
                            static_cast<std::size_t>(frame.Left)) *
                               3;
    for (int x = 0; x < visible; ++x, to += 3) {
        const auto& colour = palette[row[x]];
        to[0] = colour[0], to[1] = colour[1], to[2] = colour[2];
    }
}

bool readFrame(GifDecoder& gif, DecodedImage& image, const Palette& palette) {
    const GifImageDesc frame = gif->Image;
    std::vector<GifPixelType> row(static_cast<std::size_t>(frame.Width));
    // Interlaced images store every 8th row from 0, every 8th from 4, every 4th from 2, then the odd rows.
    const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
    const int passes = frame.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (int y = frame.Interlace ? starts[pass] : 0; y < frame.Height;
             y += frame.Interlace ? steps[pass] : 1) {
            if (!gif.readRow(row.data(), frame.Width))
                return false;
            paintRow(image, frame, y, row.data(), palette);
        }
    return true;
}

} // namespace

int readGifInfo(std::string_view bytes, ImageInfo& info, bool& ranOutOfData) {
    GifDecoder gif(bytes);
    int transparentIndex = -1;
    const bool found = gif.isOpen() && gif.toFirstImage(transparentIndex);
    ranOutOfData = gif.ranOutOfData();
    if (!found)
        return errorCorruptImage;
    info = shownSize(gif);
    return 0;
}

int decodeGif(std::string_view bytes, DecodedImage& image) {
    GifDecoder gif(bytes);
    int transparentIndex = -1;
    if (!gif.isOpen() || !gif.toFirstImage(transparentIndex))
        return errorCorruptImage;
    const GifImageDesc& frame = gif->Image;
    const ImageInfo canvas = shownSize(gif);
    if (frame.Width <= 0 || frame.Height <= 0)
        return errorCorruptImage;
    if (!decodableSize(canvas.width, canvas.height) || !decodableSize(frame.Width, frame.Height))
        return errorTooLarge;
    const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!map || frame.Left < 0 || frame.Top < 0)
        return errorCorruptImage;
    DecodedImage out;
    out.width = canvas.width;
    out.height = canvas.height;
    out.rgb.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 3, 255);
    if (!readFrame(gif, out, paletteOf(*map, transparentIndex)))
        return errorCorruptImage;
    image = std::move(out);
    return 0;
}

} // namespace kestrim::imaging
