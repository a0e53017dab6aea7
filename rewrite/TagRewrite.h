#pragma once
#include "core/SiteWindow.h"
#include "rewrite/ConversionJob.h"
#include "rewrite/PageUnderEdit.h"
#include "rewrite/TagEdits.h"
#include "rewrite/Workbench.h"

#include <cstddef>
#include <string>

// Rewriting the output copy of a page so that it shows a converted image.
namespace kestrim {

// The converted file as the conversion step left it. `createdNow` is true only when this
// conversion made a file where there was none, so that only such a file is ever taken back.
struct PlacedImage {
    std::string file;
    bool createdNow = false;
};

enum class RewriteOutcome {
    Rewritten,        // the output page was written
    Held,             // the edit is held with the page (see PageHold), which writes it later
    MissingReference, // the reference is not in the page ("Missing Image" shown)
    ImageMap,         // the tag is an image map: resource dropped, page untouched
    NoOutputPage,     // the mode gives the page no output: resource dropped
    WriteFailed,      // writing the page failed ("Cannot alter" shown)
};

// Edits the output page of the job's entry, placed as the job says: HEIGHT and WIDTH, then LOWSRC
// or the replaced reference with ALT, as the job's replace option asks. `link` is the text the
// page shall use for the new file.
RewriteOutcome rewriteImageTags(Workbench& bench, const ConversionJob& job, const std::string& link,
                                const PlacedImage& placed = {});

// Rewrites with explicit image facts; rewriteImageTags takes them from the engine views and the
// workbench's page hold.
RewriteOutcome rewriteImageTagsWith(SiteWindow& window, const ConversionJob& job, const ImageFacts& facts,
                                    const std::string& link, const PlacedImage& placed = {},
                                    PageHold* hold = nullptr);

// The facts for the tag: the compressed view when it holds a file's facts, else the original view;
// the chosen view measures in pixels.
ImageFacts imageFacts(Workbench& bench);

// Unselects the entry's row and the line of lstImages that lists it.
void dropResource(SiteWindow& window, std::size_t index, const std::string& path);

// Writes the text followed by CR LF through a temporary file; on failure "Cannot alter <path>".
bool writePageText(Desktop& desktop, const std::string& text, const std::string& path);
// Writes a page under edit as it stands (the line end of this write counted in already).
bool writeEditedPage(Desktop& desktop, const PageUnderEdit& page, const std::string& path);

} // namespace kestrim
