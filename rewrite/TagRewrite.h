#pragma once
#include "imaging/ImagingEngine.h"
#include "rewrite/ConversionJob.h"
#include "rewrite/PageUnderEdit.h"
#include "rewrite/RunContext.h"
#include "rewrite/TagEdits.h"

#include <cstddef>
#include <string>

// Rewriting the output copy of a page so that it shows a converted image.
namespace kestrim {

class PageHold;

// The converted file as the conversion step left it. `createdNow` is true only when this
// conversion made a file where there was none, so that only such a file is ever taken back.
struct PlacedImage {
    std::string file;
    bool createdNow = false;
};

enum class RewriteOutcome {
    Rewritten,        // the output page was written
    Held,             // the edit is held with the page (see PageHold), which writes it later
    MissingReference, // the reference is not in the page (ReferenceNotFound told)
    ImageMap,         // the tag is an image map: resource dropped, page untouched
    NoOutputPage,     // the mode gives the page no output: resource dropped
    WriteFailed,      // writing the page failed (PageNotAltered told)
};

// Edits the output page of the job's entry, placed as the run says: HEIGHT and WIDTH from the
// facts, then LOWSRC or the replaced reference with ALT, as the job's pass asks. `link` is the
// text the page shall use for the new file. With a hold, the edits of a page's later pictures are
// held and written together.
RewriteOutcome rewriteImageTags(RunContext& run, const ConversionJob& job, const ImageFacts& facts,
                                const std::string& link, const PlacedImage& placed = {},
                                PageHold* hold = nullptr);

// The facts of the file the engine last queried, in pixels, for the tag.
ImageFacts imageFacts(imaging::ImagingEngine& engine);
// The facts of the file itself.
ImageFacts fileFacts(platform::Files& files, const std::string& file);

// Unselects the entry's row and tells that it was dropped (RowDropped).
void dropResource(RunContext& run, std::size_t index, const std::string& path);

// Writes a page under edit as it stands (the line end of this write counted in already) through a
// temporary file; on failure PageNotAltered is told.
[[nodiscard]] bool writeEditedPage(RunContext& run, const PageUnderEdit& page, const std::string& path);

} // namespace kestrim
