#pragma once
#include "core/SlimOptions.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// What opening and slimming a site have to tell their user, as values. The window shows each as
// a message box, the batch command prints it; both word it the same way. Paths in system form.
namespace kestrim {

namespace events {

// Opening a site.
struct AbsoluteReferences { // the page refers to files by absolute file:// addresses
    std::string page;
    std::vector<std::string> references; // as written, with backslashes
};
struct PageTooLarge { // the page is longer than the program reads
    std::string page;
};
struct PageNotOpened {
    std::string page;
};
struct ImageMissing { // a listed file does not exist
    std::string hostPath;
};
struct NothingOverMark {}; // no listed file is over the mark size

// Why a run did not start, found before anything was written or right after the backups.
enum class StartRefusal {
    CompressionNotChosen,
    OtherQualityInvalid, // "Other" chosen with no whole number from 1 to 100 in its box
    NoReplacementOption,
    SaveDirMissing,   // no save directory typed and the pages not to be overwritten
    InvalidSaveDrive, // the typed drive cannot take a site
    NoManualOption,   // manual processing with neither LOW SRC nor replacement chosen
    ManualCompressionNotChosen,
};
struct StartRefused {
    StartRefusal reason;
};

// Why a save directory may not take the output.
enum class SaveDirProblem {
    NotFound,
    Root,
    IndexDirectory, // the index page's own directory
    HoldsIndexDirectory,
    HoldsSiteFiles,
    OtherSitesOutput,
    ForeignPages, // pages that are no earlier output of this site
    ForeignFiles,
};
struct SaveDirRefused {
    SaveDirProblem problem;
    std::string shownDir; // host form
};
struct SiteBusy {};    // another run works on the site
struct SaveDirBusy {}; // another run writes into the save directory

// During a run.
struct PassStarted {
    PassKind pass;
};
struct OutsideImage { // a picture outside the index directory cannot be slimmed
    std::string path;
};
struct ReferenceNotFound { // the picture's reference is not in its page
    std::string reference;
    std::string page;
};
struct PageNotAltered {
    std::string path;
};
// The row's picture was handled or left as it is: the list no longer marks it.
struct RowDropped {
    std::size_t slot;
    std::string path;
};
// The converted picture's name as seen from the index directory, after each conversion.
struct SavedAs {
    std::string name;
};
struct SiteBusted { // the run's report: the size of the slimmed site
    std::int64_t bytes;
    std::vector<std::string> outsideImages;
};
// The user stopped the run between two pictures (or, removing, between two pages). What it had
// done stands whole: each page is as it was before the run or completely rewritten, and the
// output holds everything its pages show.
struct RunStopped {
    bool removing = false;     // counts are pages; otherwise the selected pictures
    std::size_t done = 0;      // converted (pictures) or with their images removed (pages)
    std::size_t leftAsIs = 0;  // pictures the run looked at and left as they are (never pages)
    std::size_t notReached = 0;
    std::string output;        // where the output lies: the save directory or the index directory
};

// During a manual walk.
struct PictureNotLoaded {
    std::string path;
    int status;
};
struct NoPreview {};     // Save with no compressed preview on show
struct PreviewLarger {}; // the compressed preview is larger than its original, which is kept
struct UsersFileKept {   // a file of the converted name is kept; the image is saved elsewhere
    std::string kept;
    std::string target;
};
struct NoImagesLeft {};

} // namespace events

using RunEvent =
    std::variant<events::AbsoluteReferences, events::PageTooLarge, events::PageNotOpened,
                 events::ImageMissing, events::NothingOverMark, events::StartRefused, events::SaveDirRefused,
                 events::SiteBusy, events::SaveDirBusy, events::PassStarted, events::OutsideImage,
                 events::ReferenceNotFound, events::PageNotAltered, events::RowDropped, events::SavedAs,
                 events::SiteBusted, events::RunStopped, events::PictureNotLoaded, events::NoPreview,
                 events::PreviewLarger, events::UsersFileKept, events::NoImagesLeft>;

// Where the events go, in the order they happen.
class EventSink {
  public:
    virtual ~EventSink() = default;
    virtual void tell(const RunEvent& event) = 0;
};

// How far a long piece of work has come: a stage of it (such as "Replacement pass"), the item it
// has reached of how many, and the picture in hand, the row `slot` of the resource table (0: none).
// Empty when the work is over.
struct RunProgress {
    std::string stage;
    std::size_t done = 0;
    std::size_t total = 0;
    std::size_t slot = 0;
    std::string item = "image"; // what `done` counts, as its progress is shown ("image 3 of 40")
};

// Whoever starts a long piece of work (opening a site, a run) and watches it: told every event in
// order, shown how far the work has come, and asked between two of its steps whether to stop.
class WorkCaller : public EventSink {
  public:
    virtual void progress(const RunProgress& progress) { (void)progress; }
    // The user asked the work to stop: it stops at its next step that leaves its result whole.
    virtual bool stopRequested() { return false; }
};

// A caller that drops everything and never stops, for work whose events nobody is to see.
class NoEvents final : public WorkCaller {
  public:
    void tell(const RunEvent&) override {}
};

} // namespace kestrim
