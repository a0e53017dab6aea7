#pragma once
#include <string_view>

namespace kestrim::imaging {

// The XMP packet every WebP and AVIF file the program writes carries, as its JPEGs carry
// kestrimStamp: a later run knows its own files by it and never takes a user's file of the same
// name for one.
inline constexpr std::string_view kestrimXmp = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\" x:xmptk=\"Slimmed by Kestrim\"/>";

// The WebP or AVIF file (its whole bytes) carries kestrimXmp.
inline bool carriesKestrimXmp(std::string_view bytes) { return bytes.find(kestrimXmp) != std::string_view::npos; }

} // namespace kestrim::imaging
