#pragma once
#include "rewrite/ConversionJob.h"
#include "rewrite/Workbench.h"

namespace kestrim {

enum class ConversionOutcome {
    Converted,       // the JPEG is in place and the page was handed to the tag rewriting
    CopiedUnchanged, // not an image kind: copied into the output tree
    OutsideIndexDir, // recorded in outsideImages; nothing written
    Dropped,         // the engine could not read or write it, or the copy came out larger
    NotAPicture,     // no GIF or JPEG by its header: left as it is, without a word
    NotVisiblyEqual, // the replacement would not look the same as the original: nothing written
    NoPlacement,     // the job's placement names no output at all
};

// Converts the job's image to a JPEG named by newImageName, places it by the job's placement and
// rewrites the page to show it.
ConversionOutcome convertCurrentImage(Workbench& bench, const ConversionJob& job);

} // namespace kestrim
