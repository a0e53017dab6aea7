/*
 * Feeds giflib from a byte range in memory and steps it to the first image. giflib pulls data
 * through readFromMemory, which advances the position in source_ that bytesLeft relies on.
 * toFirstImage has to succeed before readRow, and both need isOpen() to be true, since gif_ is
 * null after a failed open.
 */
#include "imaging/GifLib.h"

#include <algorithm>
#include <cstring>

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

bool GifDecoder::readRow(GifPixelType* row, int width) {
    return DGifGetLine(gif_, row, width) == GIF_OK;
}

} // namespace kestrim::imaging
