#pragma once
#include "rewrite/Workbench.h"

#include <string>

namespace kestrim {

enum class ConversionOutcome {
    Converted,       // the JPEG is in place and the page was handed to the tag rewriting
    CopiedUnchanged, // not an image kind: copied into the output tree
    OutsideIndexDir, // recorded in outsideImages; nothing written
    Dropped,         // the engine could not read or write it, or the copy came out larger
    NoPlacement,     // the controls name no output at all
    NoEntry,         // lbliIndex names no row
};

// Converts the current entry's image (lbliIndex) to a JPEG named by newImageName, places it by the
// placement mode and rewrites the page to show it. `path` is the original image's path.
ConversionOutcome convertCurrentImage(Workbench& bench, const std::string& path);

} // namespace kestrim
