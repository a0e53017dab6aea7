#pragma once
#include "core/RunEvents.h"
#include "platform/Files.h"
#include "rewrite/Placement.h"
#include "rewrite/RunContext.h"

#include <optional>
#include <string>

// Whether the save directory may take a run's output. A run never writes its output over the
// site it reads, around it, into a root, or over the pages of another site.
namespace kestrim {

// The name of the file that marks a save directory as the output of one site: it holds a digest
// of the resolved index directory of that site.
inline constexpr const char* outputMarkName = ".kestrim-output";

// The digest of the resolved index directory that names the site in the marks (16 hexadecimal
// digits), so that an output put on the web does not show where the site lies on the author's disk.
std::string siteDigest(const std::string& indexDir);

// Why the save directory of the placement may not be used; nullopt when it may (or the mode writes
// into no save directory). Accepted: a directory that does not exist yet, an empty one, and one
// marked as an earlier output of this site; a link is judged by where it leads. Refused besides:
// the index directory itself, a directory that holds it, a root, and a directory that holds a page
// or resource of the site (the output would be written over what the run reads).
std::optional<events::SaveDirRefused> saveDirRefusal(const SiteState& site, const platform::Files& files,
                                                     const OutputPlacement& placement);

// Creates the save directory of the run's placement when missing and marks it as this site's
// output. Why that failed, as a run failure's reason; nullopt when it did not.
[[nodiscard]] std::optional<std::string> markSaveDir(RunContext& run);

} // namespace kestrim
