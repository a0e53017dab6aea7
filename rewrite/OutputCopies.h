#pragma once
#include "core/SiteWindow.h"
#include "rewrite/Placement.h"

#include <string>

// Unchanged copies into the output tree, and the clearing of an earlier run's output pages.
namespace kestrim {

// Copies the file unchanged (keeping its modification time) to its mirrored place below
// site.saveDir, creating directories. Files outside the index directory are not copied.
// True when the file is in place afterwards.
bool copyIntoSaveTree(SiteWindow& window, const std::string& source);

// Copies the resources that processing did not convert, then the untouched pages, then whatever
// else the output pages refer to (closeOutputReferences).
void placeUntouchedFiles(SiteWindow& window);
void copyUntouchedPages(SiteWindow& window);

// Deletes the output pages of an earlier run in the placement; never a page itself.
void clearOutputPages(SiteWindow& window, const OutputPlacement& placement);

} // namespace kestrim
