#pragma once
#include "core/ModernChoices.h"
#include "core/RunEvents.h"
#include "core/SiteState.h"
#include "core/SlimOptions.h"
#include "platform/Files.h"
#include "platform/RunLock.h"
#include "rewrite/RunContext.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace kestrim {

// What a manual walk is started with.
struct WalkOptions {
    PassKind pass = PassKind::Replace; // what a saved image becomes
    OutputChoice output;
    bool removeImages = false; // "Remove All Images" chosen: no walk starts
    ModernChoices modern;      // the next-generation formats offered at the walk's end
    unsigned workers = 0;      // threads that make them beside this one
};

// The walk through the selected images of a site, one at a time: the caller shows each image and
// a compressed preview of it, and the walk saves the preview as the converted file, or places the
// original unconverted, and keeps the output a complete site however the walk ends. Holds the
// site's run lock and the save directory's from its start to its end.
class ManualWalk {
  public:
    // Checks that a save directory is given and may take the output, locks the site, makes the
    // backups and claims the save directory. nullptr when the walk does not start (told, but for
    // "Remove All Images", which starts none without a word).
    static std::unique_ptr<ManualWalk> start(SiteState& site, const WalkOptions& options,
                                             platform::Files& files, WorkCaller& events, RunRecord& record);
    ~ManualWalk();
    ManualWalk(const ManualWalk&) = delete;
    ManualWalk& operator=(const ManualWalk&) = delete;

    PassKind pass() const { return pass_; }
    // The row on show and its path; 0 and "" before the first.
    std::size_t current() const { return current_; }
    const std::string& currentPath() const { return currentPath_; }
    // The image on show was saved as its converted file.
    bool imageSaved() const { return imageSaved_; }

    // Moves to the first selected row after the current one that the walk does not leave as it is
    // (those it passes over are dropped on the way); false, staying where it was, when none is left.
    bool moveToNext();
    // The image on show is no picture: it is dropped, left as it is without a word.
    void leaveAsNoPicture();
    // The image on show could not be read.
    void leaveAsUnreadable();

    enum class Saved {
        Saved,     // the converted file is in place and the pages show it
        NoPreview, // there is no compressed preview to save (NoPreview told)
        Larger,    // the preview is larger than the original, which is kept (PreviewLarger told)
        Outside,   // the image lies outside the index directory (OutsideImage told)
        NotSaved   // it could not be written or shown (recorded)
    };
    // Saves the preview file (nullopt: none was made) as the converted file of the image on show
    // and rewrites its pages.
    Saved save(const std::optional<std::string>& preview);
    // Next without a save: the original is placed unconverted, or the pages show the converted file
    // that the walk saved for this image on another page.
    void placeUnsaved();

    // The walk's end: the images not yet passed are placed as Next places them (for an early end),
    // then the untouched resources and pages, into the output the walk started with; at the walk's
    // own end (`finished`), the next-generation files of the pictures it handled too, when chosen.
    void placeRest();
    void placeOutput(bool finished);
    // Counts the output site and tells it (SiteBusted).
    void report();

  private:
    ManualWalk(SiteState& site, const WalkOptions& options, platform::Files& files, WorkCaller& events,
               RunRecord& record);
    void placeUnsaved(std::size_t index, const std::string& path);
    std::optional<std::string> convertedPlace(std::size_t index, const std::string& path) const;
    bool passedOver(std::size_t index);
    bool saved(const std::string& file) const;
    void takeOverPage(const std::string& page);
    void refreshUntakenPages();
    void tellOfUsersFileKept(const std::string& original, const std::string& target);

    RunContext run_;
    PassKind pass_;
    ModernChoices modern_;
    unsigned workers_;
    std::set<std::string> pagesTaken_; // path keys of the pages whose output the walk rewrites
    std::set<std::string> filesSaved_; // path keys of the converted files the walk has written
    std::unique_ptr<platform::RunLock> lock_;
    std::unique_ptr<platform::RunLock> saveDirLock_;
    std::size_t current_ = 0;
    std::string currentPath_;
    bool imageSaved_ = false;
};

} // namespace kestrim
