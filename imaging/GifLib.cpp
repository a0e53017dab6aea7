#include "imaging/GifLib.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace kestrim::imaging {

GifDecoder::GifDecoder(std::string_view bytes) {
    source_.data = reinterpret_cast<const GifByteType*>(bytes.data());
    source_.size = bytes.size();
    int error = 0;
    // giflib keeps the address of source_ as its UserData, so source_ is filled first and the
    // decoder cannot be copied.
    gif_ = DGifOpen(&source_, &GifDecoder::readFromMemory, &error);
}

GifDecoder::~GifDecoder() {
    if (gif_)
        DGifCloseFile(gif_, nullptr);
}

int GifDecoder::readFromMemory(GifFileType* gif, GifByteType* into, int count) {
    auto& source = *static_cast<Source*>(gif->UserData);
    const std::size_t wanted = count > 0 ? static_cast<std::size_t>(count) : 0;
    const std::size_t given = std::min(wanted, source.size - source.position);
    std::memcpy(into, source.data + source.position, given);
    source.position += given;
    // Stays set once a read came up short; the short count itself makes giflib report an error.
    source.ranOut = source.ranOut || given < wanted;
    return static_cast<int>(given);
}

bool GifDecoder::skipExtension(int code, GifByteType* block, int& transparentIndex) {
    if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
        GraphicsControlBlock control;
        // Only the first four bytes carry fields; a longer block is read the same way.
        if (DGifExtensionToGCB(4, block + 1, &control) == GIF_OK)
            transparentIndex = control.TransparentColor;
    }
    // The remaining sub-blocks must be consumed even when unused, or the next record type would be
    // read from the middle of the extension.
    while (block)
        if (DGifGetExtensionNext(gif_, &block) != GIF_OK)
            return false;
    return true;
}

bool GifDecoder::toFirstImage(int& transparentIndex) {
    transparentIndex = -1;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif_, &type) != GIF_OK)
            return false;
        if (type == IMAGE_DESC_RECORD_TYPE)
            return DGifGetImageDesc(gif_) == GIF_OK;
        if (type != EXTENSION_RECORD_TYPE)
            return false; // the trailer before any image, or a byte that starts no block
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif_, &code, &block) != GIF_OK || !skipExtension(code, block, transparentIndex))
            return false;
    }
}

// A plain image comes in one call, as giflib's own whole-file read takes it: the decoder then
// runs through the data without stopping at each row. An interlaced image stores every 8th row
// from 0, every 8th from 4, every 4th from 2, then the odd rows, and comes a row at a time.
bool GifDecoder::readImage(GifPixelType* indices) {
    const GifImageDesc& image = gif_->Image;
    const auto width = static_cast<std::size_t>(image.Width);
    const auto pixels = width * static_cast<std::size_t>(image.Height);
    if (!image.Interlace && pixels <= static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return DGifGetLine(gif_, indices, static_cast<int>(pixels)) == GIF_OK;
    const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
    const int passes = image.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (int y = image.Interlace ? starts[pass] : 0; y < image.Height; y += image.Interlace ? steps[pass] : 1)
            if (DGifGetLine(gif_, indices + static_cast<std::size_t>(y) * width, image.Width) != GIF_OK)
                return false;
    return true;
}

} // namespace kestrim::imaging
