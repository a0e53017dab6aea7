#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "imaging/DecodeLimits.h"
#include "imaging/ImagingEngine.h"
#include "platform/Files.h"

// The load step of the engine as plain functions, so that worker threads decode exactly as
// LoadFile does.
namespace kestrim::imaging {

// The whole file in one read; nullopt when it cannot be read.
std::optional<std::string> readImageFile(const platform::Files& files, const std::string& path);

// Decodes GIF (first frame) or JPEG bytes: 0, errorUnknownFormat, errorCorruptImage or
// errorTooLarge (over the limits). `image` is only written on success.
int decodeImageBytes(std::string_view bytes, DecodedImage& image, const DecodeLimits& limits = {});

// The bytes are a JPEG whose pixels take more than `threshold` bytes.
bool convertsInStrips(std::string_view bytes, std::uint64_t threshold);

// The memory decoding the bytes would hold (as DecodeLimits::maxPictureBytes counts it), read from
// the header alone; 0 when the header cannot be read.
std::uint64_t decodeMemoryOf(std::string_view bytes);

} // namespace kestrim::imaging
