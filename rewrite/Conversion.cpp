#include "rewrite/Conversion.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "imaging/Ssim.h"
#include "rewrite/ImageNaming.h"
#include "rewrite/OutputCopies.h"
#include "rewrite/PageHold.h"
#include "rewrite/Placement.h"
#include "rewrite/TagRewrite.h"
#include "rewrite/TreePaths.h"

namespace kestrim {
namespace {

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
    if (job.choices.guard && job.pass == PassKind::Replace)
        options.minLumaSsim = imaging::visiblyEqualSsim;
    return options;
}

// The converted file as written, or the engine's status when nothing was written.
struct Written {
    PlacedImage placed;
    int status = 0;
};

// What converting one job needs beside the job.
struct Converter {
    RunContext& run;
    imaging::ImagingEngine& engine;
    PageHold* hold;
    const ConversionJob& job;

    // Writes the held image to `target` unless a file is there already (kept from an earlier
    // conversion) or, in overwrite mode, always. An empty `file` means nothing was written: the
    // engine failed or refused, or the target is the original itself (a name that the file
    // system cuts or bends back onto it), which is never written over. The target's directory is
    // made right before the write.
    Written write(const std::string& target, bool overwrite) const {
        const std::string& original = job.entry.path;
        const bool existed = fileExists(run.files, target);
        if (existed && !overwrite)
            return {PlacedImage{target, false}};
        if (sameFile(target, original) || !makeParentDirectory(run.files, target))
            return {PlacedImage{}, imaging::errorWriteFailed};
        if (hold)
            hold->writeIfAt(target); // a page held at that place is written before the file replaces it
        const int status =
            engine.SaveFile(target, imaging::formatJpeg, 24, imaging::engineQualityFactor(job.quality), false,
                            saveOptions(job, engine));
        if (status != 0) {
            if (!existed)
                run.files.remove(target);
            return {PlacedImage{}, status};
        }
        return {PlacedImage{target, !existed}};
    }

    // Writes the converted file at `target` in `dir` (beside the original in overwrite mode).
    // Dropped when the engine failed or a file written now came out heavier than its original
    // (that file is removed again); NotVisiblyEqual when the engine refused the replacement as
    // visibly worse.
    ConversionOutcome place(const std::string& target, const std::string& dir, PlacedImage& placed) const {
        const std::string& path = job.entry.path;
        const bool overwrite = run.placement.mode == PlacementMode::Overwrite;
        if (!relativeBelow(dir, target))
            return ConversionOutcome::Dropped; // a link of the new name would carry the write out of its
                                               // directory
        const Written written = write(target, overwrite);
        if (written.status == imaging::errorNotVisiblyEqual) {
            run.record.pictures.passedOver(path, PassOverReason::NotVisiblyEqual);
            return ConversionOutcome::NotVisiblyEqual;
        }
        if (written.placed.file.empty()) {
            run.record.recordFailure(target, "the converted picture could not be written");
            return ConversionOutcome::Dropped;
        }
        placed = written.placed;
        const bool wroteNow = placed.createdNow || overwrite;
        if (wroteNow && largerThanOriginal(run.files, placed.file, path)) {
            if (placed.createdNow)
                run.files.remove(placed.file);
            run.record.pictures.passedOver(path, PassOverReason::Larger);
            return ConversionOutcome::Dropped;
        }
        return ConversionOutcome::Converted;
    }

    ConversionOutcome dropped(ConversionOutcome outcome) const {
        dropResource(run, job.index, job.entry.path);
        return outcome;
    }

    ConversionOutcome convert() const {
        SiteState& site = run.site;
        const std::string& path = job.entry.path;
        if (job.entry.kind != ResourceKind::Image) {
            copyIntoSaveTree(run, path);
            return ConversionOutcome::CopiedUnchanged;
        }
        const PlacementMode mode = run.placement.mode;
        if (mode == PlacementMode::None)
            return ConversionOutcome::NoPlacement;
        if (mode == PlacementMode::SaveTree)
            site.placedInSaveTree = true;
        const auto dir = imageDestinationDir(run.placement, job.entry);
        if (!dir) {
            run.events.tell(events::OutsideImage{path});
            site.addOutsideImage(path);
            run.record.pictures.passedOver(path, PassOverReason::OutsideSite);
            return ConversionOutcome::OutsideIndexDir;
        }
        // The run has no more use for the picture held from the last one; holding it through this
        // load would hold two large pictures at once.
        engine.SetImageHandle(nullptr);
        // Pages link sounds, movies, archives and scripts as they link pictures. Such a file is left
        // as it is, without a word; the untouched files' copying brings it into the output.
        if (engine.QueryFile(path, 0) == imaging::errorUnknownFormat) {
            run.record.pictures.passedOver(path, PassOverReason::NotAPicture);
            return dropped(ConversionOutcome::NotAPicture);
        }
        if (engine.LoadFile(path, 0, 0) != 0) {
            run.record.recordFailure(path, "the picture could not be read");
            run.record.pictures.passedOver(path, PassOverReason::Unreadable);
            return dropped(ConversionOutcome::Dropped);
        }
        const auto target = convertedImageTarget(run.files, job.pass, path, *dir);
        if (!target) {
            run.record.recordFailure(path, "every name for the converted picture is taken");
            return dropped(ConversionOutcome::Dropped);
        }
        PlacedImage placed;
        const ConversionOutcome outcome = place(*target, *dir, placed);
        if (outcome != ConversionOutcome::Converted)
            return dropped(outcome);
        const std::string newName = fileNamePart(*target);
        run.events.tell(events::SavedAs{indexRelativeName(run.files, site.indexDir, job.entry,
                                                          joinPath(parentDirectory(path), newName))});
        const RewriteOutcome rewritten = rewriteImageTags(
            run, job, imageFacts(engine), convertedImageLink(run.files, job.entry, newName), placed, hold);
        if (rewritten == RewriteOutcome::Rewritten)
            run.record.pictures.converted(path, placed.file, job.pass);
        else if (rewritten == RewriteOutcome::ImageMap)
            run.record.pictures.passedOver(path, PassOverReason::ImageMap);
        return ConversionOutcome::Converted;
    }
};

} // namespace

ConversionOutcome convertCurrentImage(RunContext& run, imaging::ImagingEngine& engine,
                                      const ConversionJob& job, PageHold* hold) {
    return Converter{run, engine, hold, job}.convert();
}

} // namespace kestrim
