/*
 * Constructors create the libavif objects and destructors release them, along with any bytes the
 * encoder wrote.
 */
#include "imaging/AvifLib.h"

namespace kestrim::imaging {

AvifImage::AvifImage(std::uint32_t width, std::uint32_t height, std::uint32_t depth, avifPixelFormat format)
    : image_(avifImageCreate(width, height, depth, format)) {}

AvifImage::~AvifImage() {
    // Null when avifImageCreate failed, which leaves nothing to destroy.
    if (image_)
        avifImageDestroy(image_);
}

AvifEncoder::AvifEncoder() : encoder_(avifEncoderCreate()) {}

AvifEncoder::~AvifEncoder() {
    if (encoder_)
        avifEncoderDestroy(encoder_);
}

AvifDecoder::AvifDecoder() : decoder_(avifDecoderCreate()) {}

AvifDecoder::~AvifDecoder() {
    if (decoder_)
        avifDecoderDestroy(decoder_);
}

AvifBytes::~AvifBytes() {
    // Needs no check: data_ starts empty, and freeing empty data does nothing.
    avifRWDataFree(&data_);
}

} // namespace kestrim::imaging
