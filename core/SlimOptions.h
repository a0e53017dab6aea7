#pragma once
#include "core/ModernChoices.h"

#include <string>

// What a run is asked to do, as plain values: the window and the batch command each fill one in
// from what their user chose.
namespace kestrim {

// The save directory filled in wherever none is set: one spelling, since on a case-sensitive disk
// "smallversion" would be another folder.
inline constexpr const char* defaultSaveDirName = "SmallVersion";

// Which pages an opening scans: the index page alone, or every local page it leads to.
enum class CrawlScope { IndexPage, WholeSite };

// What a pass makes of each picture: a low-resolution copy the pages show first (LOWSRC), or a
// replacement the pages show instead of the original.
enum class PassKind { LowSrc, Replace };

// The quality of every replacement, whatever the user chose: the chosen quality sets the
// low-resolution copies only.
inline constexpr double replacementQuality = 80;

// Where the slimmed site goes, as the user gave it: a save directory typed or chosen (host form; a
// name below the index directory or a full path), or the original pages overwritten.
struct OutputChoice {
    std::string saveDirText = defaultSaveDirName;
    bool overwrite = false;
};

struct SlimOptions {
    bool lowsrc = true;  // the low-resolution pass
    bool replace = true; // the replacement pass
    bool remove = false; // images, maps and applets removed instead
    double quality = 80; // percent, the chosen factor: the low-resolution copies are made at half of it
    OutputChoice output;
    ModernChoices modern;
    // Threads that decode and encode the pictures ahead of the passes; 0 does every picture in turn.
    unsigned workers = 0;
};

} // namespace kestrim
