#pragma once
#include "imaging/ImagingEngine.h"
#include "rewrite/ConversionJob.h"
#include "rewrite/RunContext.h"

namespace kestrim {

class PageHold;

enum class ConversionOutcome {
    Converted,       // the JPEG is in place and the page was handed to the tag rewriting
    CopiedUnchanged, // not an image kind: copied into the output tree
    OutsideIndexDir, // recorded in outsideImages; nothing written
    Dropped,         // the engine could not read or write it, or the copy came out larger
    NotAPicture,     // no GIF or JPEG by its header: left as it is, without a word
    NotVisiblyEqual, // the replacement would not look the same as the original: nothing written
    NoPlacement,     // the run's placement names no output at all
};

// Converts the job's image with the engine to a JPEG named by convertedImageTarget, places it as
// the run's placement says and rewrites the page to show it (through the hold, when given).
ConversionOutcome convertCurrentImage(RunContext& run, imaging::ImagingEngine& engine,
                                      const ConversionJob& job, PageHold* hold = nullptr);

} // namespace kestrim
