#pragma once
#include "platform/Files.h"
#include "rewrite/RunContext.h"

#include <string>
#include <string_view>

// Slimming by removal: image tags, the first image map and applets are taken out of every page.
namespace kestrim {

struct RemovalCount {
    std::size_t done = 0;       // pages whose images are taken out
    std::size_t notReached = 0; // pages a stop left as they are
};

// Writes an image-free output copy of indexFile and of every local page of pageList. A page that
// cannot be read is left alone. A stop the caller asks for ends the work between two pages. What
// the output pages still refer to is then copied beside them (closeOutputReferences).
RemovalCount removeImagesFromSite(RunContext& run);

// Takes every <picture> element out whole (the sources a run offered with its IMG); writes `output`
// only when there is one.
bool removePictures(platform::Files& files, std::string text, const std::string& output);

// Deletes every tag holding `find` (plain text, ignoring case); writes `output` only when it
// deleted one. True when the page was written.
bool removeTagsContaining(platform::Files& files, std::string text, std::string_view find, const std::string& output);

// Replaces the first "<MAP NAME" ... "</MAP>" by a list of its links; writes `output` only
// when there is such a map.
bool mapToLinkList(platform::Files& files, const std::string& text, const std::string& output);

// Deletes every "<APPLET " ... "</APPLET>" element and always writes `output`.
bool removeApplets(platform::Files& files, std::string text, const std::string& output);

} // namespace kestrim
