#pragma once
#include "bench/conversion/PhotoSite.h"
#include "core/ModernChoices.h"
#include "core/PictureResults.h"

#include <cstdint>
#include <filesystem>
#include <string>

// The timed steps of the conversion benchmark. Each works on its own copy of the site.
namespace kestrim::bench {

struct Measured {
    double seconds = 0;
    double cpuSeconds = 0; // user and system time of the whole process over the step
    std::uint64_t outputBytes = 0; // the converted files written (the run's "KS" files, the tools' outputs)
    std::size_t outputFiles = 0;
    std::uint64_t fromJpegBytes = 0; // the part of outputBytes made from JPEG (not GIF) originals
};

// User and system time of this process and of its finished children.
double cpuSeconds();

// The size and number of the files below `dir` whose names end in `suffix`.
Measured filesEndingIn(const std::filesystem::path& dir, const std::string& suffix);

// The automatic run as a user starts it on the copy at `siteDir` (every image over 1 Kb listed,
// save directory SmallVersion, 80%): LOW SRC and Replace, or with `lowsrc` false the replacement
// pass alone, with the modern choices given. Only the run is timed, not the opening of the site.
// `workers` 0 converts in turn. `pictures`, when given, receives what the run did with each picture.
Measured automaticRun(const std::filesystem::path& siteDir, bool lowsrc, unsigned workers,
                      const ModernChoices& choices = {}, PictureResults* pictures = nullptr);

// libjpeg-turbo's tools, one pipeline of processes per file, at quality 80 with optimised tables.
Measured toolRun(const PhotoSite& site, const std::filesystem::path& outDir);

} // namespace kestrim::bench
