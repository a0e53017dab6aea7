#pragma once
#include "core/ModernChoices.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kestrim::batch {

inline constexpr int exitDone = 0;
inline constexpr int exitStopped = 1; // a start check stopped the work, or there was nothing to do
inline constexpr int exitUsage = 2;
inline constexpr int exitFailures = 3; // the run went to its end, but something could not be written
                                       // (or a restore skipped or could not restore a page)
inline constexpr int exitInterrupted = 130; // Ctrl+C or a kill stopped the work (128 + SIGINT, as shells count)

// What opening a site takes from the command line.
struct OpenOptions {
    bool all = false;
    std::string markSize = "30";
    std::string speed = "28.8";
    std::string index; // host path
};

struct SlimCommandOptions {
    OpenOptions open;
    std::optional<std::string> saveDir; // nullopt keeps the window's initial text
    bool overwrite = false;
    std::optional<bool> lowsrc;
    std::optional<bool> replace;
    bool remove = false;
    std::string quality = "80";
    ModernChoices modern;
    unsigned conversionWorkers = 0; // decided by main(), not by the command line
};

struct RestoreCommandOptions {
    bool force = false; // restore over pages changed after the last run too
    std::string index;  // host path
};

std::string usageText();

// Runs the command line; output to `out`, message boxes and usage errors to `err`. A slim run
// decodes and encodes ahead on `conversionWorkers` threads (0: every image in turn).
int runBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             unsigned conversionWorkers = 0);

int runList(const OpenOptions& options, std::ostream& out, std::ostream& err);
int runSlim(const SlimCommandOptions& options, std::ostream& out, std::ostream& err);
// A dry run of slim: everything but the writing, then the savings report's figures.
int runEstimate(const SlimCommandOptions& options, std::ostream& out, std::ostream& err);
// Restore Originals: the oldest backup of every page put back; a page changed after the last run
// is skipped unless forced.
int runRestore(const RestoreCommandOptions& options, std::ostream& out, std::ostream& err);

} // namespace kestrim::batch
