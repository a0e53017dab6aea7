#include "rewrite/Conversion.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "imaging/Ssim.h"
#include "platform/FileSystem.h"
#include "platform/PathCompare.h"
#include "rewrite/ImageNaming.h"
#include "rewrite/OutputCopies.h"
#include "rewrite/PageHold.h"
#include "rewrite/Placement.h"
#include "rewrite/TagRewrite.h"
#include "rewrite/TreePaths.h"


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

// How the held image is written, as the job's choices ask: progressive scans; resampled to the
// size the pages need at most (for both passes, as both files are shown in the same box); and,
// for a replacement, refused when it would not look the same as the original. A low-resolution
// copy is meant to look worse, so the last does not apply to it. The size is the query's, so
// that a picture held undecoded is not decoded for it.
imaging::SaveOptions saveOptions(const ConversionJob& job, const imaging::ImagingEngine& engine) {
    imaging::SaveOptions options;
    options.progressive = job.choices.progressive;
    const PixelSize natural{static_cast<int>(engine.FileWidth()), static_cast<int>(engine.FileHeight())};
    if (job.choices.fit && job.shownAt)
        if (const auto size = fittedSize(natural, *job.shownAt)) {
            options.width = size->width;
            options.height = size->height;
        }
    if (job.choices.guard && equalsNoCase(job.replaceOption, "replace"))
        options.minLumaSsim = imaging::visiblyEqualSsim;
    return options;
}

// The converted file as written, or the engine's status when nothing was written.
struct Written {
    PlacedImage placed;
    int status = 0;
};

// Writes the held image to `target` unless a file is there already (kept from an earlier
// conversion) or, in overwrite mode, always. An empty `file` means nothing was written: the
// engine failed or refused, or the target is the original itself (a name that the file system
// cuts or bends back onto it), which is never written over. The target's directory is made right
// before the write.
Written writeConverted(Workbench& bench, const ConversionJob& job, const std::string& target, bool overwrite) {
    const std::string& original = job.entry.path;
    const bool existed = fileExists(target);
    if (existed && !overwrite)
        return {PlacedImage{target, false}};
    if (sameFile(target, original) || !makeParentDirectory(target))
        return {PlacedImage{}, imaging::errorWriteFailed};
    if (bench.pageHold)
        bench.pageHold->writeIfAt(target); // a page held at that place is written before the file replaces it
    const int status = bench.lead1.SaveFile(target, imaging::formatJpeg, 24, imaging::engineQualityFactor(job.quality),
                                            false, saveOptions(job, bench.lead1));
    if (status != 0) {
        if (!existed)
            platform::deleteFile(target);
        return {PlacedImage{}, status};
    }
    return {PlacedImage{target, !existed}};
}

// Writes the converted file at `target` in `dir` (beside the original in overwrite mode). Dropped
// when the engine failed or a file written now came out heavier than its original (that file is
// removed again); NotVisiblyEqual when the engine refused the replacement as visibly worse.
ConversionOutcome placeConverted(Workbench& bench, const ConversionJob& job, const std::string& target,
                                 const std::string& dir, PlacedImage& placed) {
    const std::string& path = job.entry.path;
    const bool overwrite = job.placement.mode == PlacementMode::Overwrite;
    if (!relativeBelow(dir, target))
        return ConversionOutcome::Dropped; // a link of the new name would carry the write out of its directory
    const Written written = writeConverted(bench, job, target, overwrite);
    if (written.status == imaging::errorNotVisiblyEqual) {
        bench.window.pictureResults.passedOver(path, PassOverReason::NotVisiblyEqual);
        return ConversionOutcome::NotVisiblyEqual;
    }
    if (written.placed.file.empty()) {
        bench.window.recordFailure(target, "the converted picture could not be written");
        return ConversionOutcome::Dropped;
    }
    placed = written.placed;
    const bool wroteNow = placed.createdNow || overwrite;
    if (wroteNow && heavierThanOriginal(placed.file, path)) {
        if (placed.createdNow)
            platform::deleteFile(placed.file);
        bench.window.pictureResults.passedOver(path, PassOverReason::Larger);
        return ConversionOutcome::Dropped;
    }
    return ConversionOutcome::Converted;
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

    // The run has no more use for the picture held from the last one; holding it through this load
    // would hold two large pictures at once.
    bench.lead1.SetImageHandle(nullptr);
    // Pages link sounds, movies, archives and scripts as they link pictures. Such a file is left as
    // it is, without a word; the untouched files' copying brings it into the output.
    if (bench.lead1.QueryFile(path, 0) == imaging::errorUnknownFormat) {
        window.pictureResults.passedOver(path, PassOverReason::NotAPicture);
        dropResource(window, job.index, path);
        return ConversionOutcome::NotAPicture;
    }
    if (bench.lead1.LoadFile(path, 0, 0) != 0) {
        window.recordFailure(path, "the picture could not be read");
        window.pictureResults.passedOver(path, PassOverReason::Unreadable);
        dropResource(window, job.index, path);
        return ConversionOutcome::Dropped;
    }
    newImageName(window, job.replaceOption, path);
    const auto target = convertedImageTarget(job.replaceOption, path, *dir);
    if (!target) {
        window.recordFailure(path, "every name for the converted picture is taken");
        dropResource(window, job.index, path);
        return ConversionOutcome::Dropped;
    }
    PlacedImage placed;
    const ConversionOutcome outcome = placeConverted(bench, job, *target, *dir, placed);
    if (outcome != ConversionOutcome::Converted) {
        dropResource(window, job.index, path);
        return outcome;
    }
    const std::string newName = fileNamePart(*target);
    indexRelativeName(window, job.entry, joinPath(parentDirectory(path), newName));
    const RewriteOutcome rewritten = rewriteImageTags(bench, job, convertedImageLink(job.entry, newName), placed);
    if (rewritten == RewriteOutcome::Rewritten)
        window.pictureResults.converted(path, placed.file, job.replaceOption);
    else if (rewritten == RewriteOutcome::ImageMap)
        window.pictureResults.passedOver(path, PassOverReason::ImageMap);
    return ConversionOutcome::Converted;
}

} // namespace kestrim
