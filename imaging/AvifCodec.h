#pragma once
#include <string>
#include <string_view>

#include "imaging/DecodeLimits.h"
#include "imaging/ImagingEngine.h"

// AVIF stills through libavif: photos encoded with aom, and the decoder that checks and previews
// them. Statuses are the engine's error numbers; nothing here keeps state between calls, so two
// threads may encode and decode at once.
namespace kestrim::imaging {

// The aom speed of every encode (libavif's scale, 0 slowest .. 10 fastest): the slowest at which a
// megapixel photo still takes under a second of one core, at every quality. At 6 a detailed photo
// took at most 0.8 s per megapixel; 5 took up to 3.5 s for files 2% smaller, 7 made them 10%
// larger at the same SSIM.
inline constexpr int avifEncoderSpeed = 6;

// The bytes start as an AVIF file does (a file-type box naming the avif or avis brand).
bool looksLikeAvif(std::string_view bytes);

// The AV1 quantizer (0 best .. 63 worst) of a quality 0..100, as libavif's later quality scale
// maps it; every quantizer is the image of exactly one quality qualityOfQuantizer gives.
int avifQuantizerOf(int quality);
int qualityOfAvifQuantizer(int quantizer);

// 8-bit 4:2:0 AVIF of the picture at a quality (0..100, see avifQuantizerOf), on one thread, with
// its ICC profile. errorNoImage for an empty picture, errorBadArgument when libavif has no aom
// encoder, errorTooLarge when the encoder cannot take the picture.
int encodeAvif(const DecodedImage& image, int quality, std::string& out);

// Decodes an AVIF file (of a sequence, its first image) to 8-bit RGB over white, keeping its ICC
// profile: errorUnknownFormat for bytes that are no AVIF, errorCorruptImage for a file that
// cannot be decoded, errorTooLarge for one over the limits, checked from the boxes and the AV1
// headers before any pixel buffer is allocated. A size beyond what libavif is told to take (the
// pixels the limits could hold at the least cost a pixel has, or a side over maxSide) is refused
// by libavif's box parser, which does not tell it from a broken box: errorCorruptImage. libavif
// scales a frame whose AV1 size differs from the container's to the container's size.
// `image` is only written on success.
int decodeAvif(std::string_view bytes, DecodedImage& image, const DecodeLimits& limits = {});

} // namespace kestrim::imaging
