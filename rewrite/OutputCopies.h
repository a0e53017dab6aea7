#pragma once
#include "core/SlimOptions.h"
#include "rewrite/RunContext.h"

#include <string>

// Unchanged copies into the output tree, and the clearing of an earlier run's output pages.
namespace kestrim {

// Copies the file unchanged (keeping its modification time) to its mirrored place below the
// placement's save directory, creating directories. Files outside the index directory are not
// copied. True when the file is in place afterwards.
bool copyIntoSaveTree(RunContext& run, const std::string& source);

// Copies the resources that processing did not convert (after a replacement pass the converted
// ones are shown by their new files, after a low-resolution pass still by their originals), then
// the untouched pages, then whatever else the output pages refer to (closeOutputReferences).
void placeUntouchedFiles(RunContext& run, PassKind lastPass);
void copyUntouchedPages(RunContext& run);

// Deletes the output pages of an earlier run in the placement; never a page itself.
void clearOutputPages(RunContext& run);

} // namespace kestrim
