#pragma once
#include <optional>
#include <ostream>
#include "batch/BatchEvents.h"
#include "batch/Commands.h"
#include "core/SiteState.h"
#include "platform/Files.h"
#include "scan/Listing.h"

#include <string>

namespace kestrim::batch {

// The index path as the window's open dialog would give it: absolute, in host form.
std::string absoluteHostPath(const std::string& path);

// Opens the site of the options' index page as the window's Open does, and lists it at the
// options' mark size: what the opening meets is told to `events`, and a listing with nothing over
// the mark says so. nullopt when Ctrl+C or a kill stopped the opening half way.
std::optional<scan::Listing> openSite(SiteState& site, const platform::Files& files, WorkCaller& events,
                                      const OpenOptions& options);

// The opened site may be slimmed: something is over the mark and no page refused the site, as the
// window's start buttons tell.
bool mayBeSlimmed(const SiteState& site, const scan::Listing& listing);

// Says that Ctrl+C or a kill stopped the opening, and gives the exit status for it.
int stoppedWhileOpening(std::ostream& err);

} // namespace kestrim::batch
