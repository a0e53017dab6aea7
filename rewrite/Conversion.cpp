#include "rewrite/Conversion.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "platform/FileSystem.h"
#include "platform/PathCompare.h"
#include "rewrite/ImageNaming.h"
#include "rewrite/OutputCopies.h"
#include "rewrite/Placement.h"
#include "rewrite/TagRewrite.h"
#include "rewrite/TreePaths.h"

#include <optional>

namespace kestrim {
namespace {

void recordOutsideImage(SiteState& site, const std::string& path) {
    for (const auto& known : site.outsideImages) {
        if (platform::pathsEqual(known, path))
            return;
    }
    site.outsideImages.append(path);
}

// A replacement or low-resolution copy larger than its original would make the site heavier.
bool heavierThanOriginal(const std::string& written, const std::string& original) {
    auto newSize = platform::fileLength(written);
    auto oldSize = platform::fileLength(original);
    return newSize && oldSize && *newSize > *oldSize;
}

// Writes the held image to `target` unless a file is there already (kept from an earlier
// conversion) or, in overwrite mode, always. Empty `file` means the engine failed, or the target
// is the original itself (a name that the file system cuts or bends back onto it), which is
// never written over. The target's directory is made right before the write.
PlacedImage writeConverted(Workbench& bench, const std::string& original, const std::string& target, bool overwrite,
                           int factor) {
    const bool existed = fileExists(target);
    if (existed && !overwrite)
        return PlacedImage{target, false};
    if (sameFile(target, original) || !makeParentDirectory(target))
        return PlacedImage{};
    const int status = bench.lead1.SaveFile(target, imaging::formatJpeg, 24, factor, false);
    if (status != 0) {
        if (!existed)
            platform::deleteFile(target);
        return PlacedImage{};
    }
    return PlacedImage{target, !existed};
}

// Writes the converted file into `dir` (or beside the original in overwrite mode); nullopt when
// the engine failed or a file written now came out heavier than its original (that file is
// removed again).
std::optional<PlacedImage> placeConverted(Workbench& bench, const ConversionJob& job, const std::string& newName,
                                          const std::string& dir) {
    const std::string& path = job.entry.path;
    const bool overwrite = job.placement.mode == PlacementMode::Overwrite;
    const int factor = imaging::engineQualityFactor(job.quality);
    const std::string target = overwrite ? newName : joinPath(dir, fileNamePart(newName));
    if (!relativeBelow(dir, target))
        return std::nullopt; // a link of the new name would carry the write out of its directory
    const PlacedImage placed = writeConverted(bench, path, target, overwrite, factor);
    if (placed.file.empty()) {
        bench.window.recordFailure(target, "the converted picture could not be written");
        return std::nullopt;
    }
    const bool wroteNow = placed.createdNow || overwrite;
    if (wroteNow && heavierThanOriginal(placed.file, path)) {
        if (placed.createdNow)
            platform::deleteFile(placed.file);
        bench.window.pictureResults.passedOver(path, PassOverReason::Larger);
        return std::nullopt;
    }
    return placed;
}

} // namespace

ConversionOutcome convertCurrentImage(Workbench& bench, const ConversionJob& job) {
    SiteWindow& window = bench.window;
    auto& site = window.site;
    const std::string& path = job.entry.path;

    if (!equalsNoCase(job.entry.kind, kindImage)) {
        copyIntoSaveTree(window, path);
        return ConversionOutcome::CopiedUnchanged;
    }
    const PlacementMode mode = job.placement.mode;
    if (mode == PlacementMode::None)
        return ConversionOutcome::NoPlacement;
    if (mode == PlacementMode::SaveTree)
        site.placedInSaveTree = true;
    const auto dir = imageDestinationDir(window, job.placement, job.entry, true);
    if (!dir) {
        recordOutsideImage(site, path);
        window.pictureResults.passedOver(path, PassOverReason::OutsideSite);
        return ConversionOutcome::OutsideIndexDir;
    }

    if (bench.lead1.QueryFile(path, 0) == imaging::errorUnknownFormat || bench.lead1.LoadFile(path, 0, 0) != 0) {
        window.recordFailure(path, "the picture could not be read");
        window.pictureResults.passedOver(path, PassOverReason::Unreadable);
        dropResource(window, job.index, path);
        return ConversionOutcome::Dropped;
    }
    const std::string newName = newImageName(window, job.replaceOption, path);
    const auto placed = placeConverted(bench, job, newName, *dir);
    if (!placed) {
        dropResource(window, job.index, path);
        return ConversionOutcome::Dropped;
    }
    indexRelativeName(window, job.entry, newName);
    const RewriteOutcome rewritten = rewriteImageTags(bench, job, imageLinkDir(job.entry) + fileNamePart(newName), *placed);
    if (rewritten == RewriteOutcome::Rewritten)
        window.pictureResults.converted(path, placed->file, job.replaceOption);
    else if (rewritten == RewriteOutcome::ImageMap)
        window.pictureResults.passedOver(path, PassOverReason::ImageMap);
    return ConversionOutcome::Converted;
}

} // namespace kestrim
