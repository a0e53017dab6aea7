#pragma once
#include "core/SiteWindow.h"

#include <optional>
#include <string>

// Whether the save directory may take a run's output. A run never writes its output over the
// site it reads, around it, into a root, or over the pages of another site.
namespace kestrim {

// The name of the file that marks a save directory as the output of one site: it holds the
// resolved index directory of that site.
inline constexpr const char* outputMarkName = ".kestrim-output";

// The save directory of the present mode; "" for the modes that write into none.
std::string outputDirectory(const SiteWindow& window);

// The message that refuses the save directory of the present mode, nullopt when it may be used
// (or the mode writes into no save directory). Accepted: a directory that does not exist yet, an
// empty one, and one marked as an earlier output of this site; a link is judged by where it leads.
// Refused besides: the index directory itself, a directory that holds it, a root, and a directory
// that holds a page or resource of the site (the output would be written over what the run reads).
std::optional<std::string> saveDirRefusal(const SiteWindow& window);

// The save directory of the present mode carries the mark of this site's output.
bool saveDirMarked(const SiteWindow& window);

// Creates the save directory when missing and marks it as this site's output. False (and a
// recorded run failure) when the directory cannot be made or marked.
bool markSaveDir(SiteWindow& window);

} // namespace kestrim
