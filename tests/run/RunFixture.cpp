/*
 * Opens a site from disk, runs the automatic slimming on it, and turns the recorded events and
 * failures into text that tests can compare. open fills the site state that run then works on; a
 * run changes that state, so a test opens again when it needs a fresh scan. Event text comes from
 * std::visit over RunEvent: kindName supplies the name at compile time, an overload of values
 * supplies the details, and isNotice decides what notices keeps.
 */
#include "tests/run/RunFixture.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "platform/HostPath.h"
#include "scan/OpenSite.h"
#include "scan/PageScan.h"

#include <type_traits>

namespace kestrim::test {

void RunFixture::open(const std::string& index, CrawlScope scope, const std::string& markKb) {
    opening.events.clear();
    // The reset comes before the opening so that nothing from an earlier site or run remains in
    // the state the scan fills.
    scan::resetSiteState(site);
    const std::string indexFile = dir.path(index);
    scan::openSite(site, files, opening, indexFile, directoryPart(files, indexFile), scope);
    site.siteLoaded = true;
    // When listResources yields no value, the listing becomes an empty one instead of keeping the
    // rows of the previous opening.
    listing = scan::listResources(site, files, opening, scan::markKilobytes(markKb)).value_or(scan::Listing{});
}

RunReport RunFixture::run(const SlimOptions& options, const std::string& speed) {
    // Successive runs share this recorder; emptying it lets a test count the events of the latest
    // run alone.
    caller.events.clear();
    caller.progressShown.clear();
    return runAutomatic(site, options, speed, files, caller);
}

SlimOptions savedIn(const std::string& saveDirText) {
    SlimOptions options;
    options.output.saveDirText = saveDirText;
    return options;
}

SlimOptions overwriting() {
    SlimOptions options;
    options.output.overwrite = true;
    return options;
}

namespace {

// The reason appears as its number, so the text changes if the enumerators are reordered.
std::string values(const events::StartRefused& e) { return std::to_string(static_cast<int>(e.reason)); }
std::string values(const events::SaveDirRefused& e) {
    return std::to_string(static_cast<int>(e.problem)) + " " + e.shownDir;
}
// A pass other than LowSrc is shown as "replace".
std::string values(const events::PassStarted& e) { return e.pass == PassKind::LowSrc ? "lowsrc" : "replace"; }
std::string values(const events::ImageMissing& e) { return e.hostPath; }
std::string values(const events::OutsideImage& e) { return e.path; }
std::string values(const events::ReferenceNotFound& e) { return e.reference + " in " + e.page; }
std::string values(const events::PageNotAltered& e) { return e.path; }
std::string values(const events::PageNotOpened& e) { return e.page; }
std::string values(const events::PageTooLarge& e) { return e.page; }
std::string values(const events::RowDropped& e) { return std::to_string(e.slot) + " " + e.path; }
std::string values(const events::SavedAs& e) { return e.name; }
std::string values(const events::PictureNotLoaded& e) { return e.path + " " + std::to_string(e.status); }
std::string values(const events::UsersFileKept& e) { return e.kept + " -> " + e.target; }
std::string values(const events::SiteBusted& e) {
    // For 4096 bytes and two outside images the text is "4096 a.gif b.gif".
    std::string text = std::to_string(e.bytes);
    for (const std::string& outside : e.outsideImages)
        text += " " + outside;
    return text;
}
std::string values(const events::RunStopped& e) {
    // Stopped among the pictures with 3 done, 1 left and 2 not reached, and with out as the
    // output, this gives "pictures done 3 left 1 not reached 2 in out".
    return std::string(e.removing ? "pages" : "pictures") + " done " + std::to_string(e.done) + " left " +
           std::to_string(e.leftAsIs) + " not reached " + std::to_string(e.notReached) + " in " + e.output;
}
std::string values(const events::AbsoluteReferences& e) {
    std::string text = e.page;
    for (const std::string& reference : e.references)
        text += " " + reference;
    return text;
}
// Catches the kinds with no overload of their own, such as SiteBusy, since a plain function wins
// over a template when both match equally well. A new kind that carries values needs an overload
// too, or its line will lack them without any error.
template <typename Event>
std::string values(const Event&) {
    return {};
}

// The name of each kind of event; a kind added to RunEvent without one does not compile.
template <typename Event>
constexpr const char* kindName = nullptr;
// The specialisations have to stand before kindOf, where they are first used.
template <>
constexpr const char* kindName<events::AbsoluteReferences> = "AbsoluteReferences";
template <>
constexpr const char* kindName<events::PageTooLarge> = "PageTooLarge";
template <>
constexpr const char* kindName<events::PageNotOpened> = "PageNotOpened";
template <>
constexpr const char* kindName<events::ImageMissing> = "ImageMissing";
template <>
constexpr const char* kindName<events::NothingOverMark> = "NothingOverMark";
template <>
constexpr const char* kindName<events::StartRefused> = "StartRefused";
template <>
constexpr const char* kindName<events::SaveDirRefused> = "SaveDirRefused";
template <>
constexpr const char* kindName<events::SiteBusy> = "SiteBusy";
template <>
constexpr const char* kindName<events::SaveDirBusy> = "SaveDirBusy";
template <>
constexpr const char* kindName<events::PassStarted> = "PassStarted";
template <>
constexpr const char* kindName<events::OutsideImage> = "OutsideImage";
template <>
constexpr const char* kindName<events::ReferenceNotFound> = "ReferenceNotFound";
template <>
constexpr const char* kindName<events::PageNotAltered> = "PageNotAltered";
template <>
constexpr const char* kindName<events::RowDropped> = "RowDropped";
template <>
constexpr const char* kindName<events::SavedAs> = "SavedAs";
template <>
constexpr const char* kindName<events::SiteBusted> = "SiteBusted";
template <>
constexpr const char* kindName<events::RunStopped> = "RunStopped";
template <>
constexpr const char* kindName<events::PictureNotLoaded> = "PictureNotLoaded";
template <>
constexpr const char* kindName<events::NoPreview> = "NoPreview";
template <>
constexpr const char* kindName<events::PreviewLarger> = "PreviewLarger";
template <>
constexpr const char* kindName<events::UsersFileKept> = "UsersFileKept";
template <>
constexpr const char* kindName<events::NoImagesLeft> = "NoImagesLeft";

// Written as a list of exceptions, so a kind added later counts as a notice until it is named
// here.
template <typename Event>
constexpr bool isNotice = !std::is_same_v<Event, events::PassStarted> && !std::is_same_v<Event, events::RowDropped> &&
                          !std::is_same_v<Event, events::SavedAs>;

} // namespace

std::string kindOf(const RunEvent& event) {
    return std::visit(
        [](const auto& e) {
            using Event = std::decay_t<decltype(e)>;
            // The generic lambda is instantiated for each alternative of RunEvent, so one missing
            // name stops the build. decay_t takes off the const and the reference, without which
            // the specialisations would not match.
            static_assert(kindName<Event> != nullptr, "an event kind without a name");
            return std::string(kindName<Event>);
        },
        event);
}

std::string describe(const RunEvent& event) {
    // A kind without values keeps the space after its name, as in "SiteBusy ".
    return kindOf(event) + " " + std::visit([](const auto& e) { return values(e); }, event);
}

std::vector<std::string> describe(const std::vector<RunEvent>& events) {
    std::vector<std::string> lines;
    for (const RunEvent& event : events)
        lines.push_back(describe(event));
    return lines;
}

std::vector<std::string> notices(const std::vector<RunEvent>& events) {
    std::vector<std::string> lines;
    for (const RunEvent& event : events)
        if (std::visit([](const auto& e) { return isNotice<std::decay_t<decltype(e)>>; }, event))
            lines.push_back(kindOf(event));
    return lines;
}

std::vector<std::string> failureLines(const RunRecord& record) {
    std::vector<std::string> lines;
    for (const RunFailure& failure : record.failures)
        lines.push_back(runFailureLine(failure));
    return lines;
}

// Dividing in double keeps the fraction for the rounding: 1536 bytes arrive there as 1.5, where
// integer division would already have made 1.
long long kilobytes(std::int64_t bytes) { return roundHalfEven(static_cast<double>(bytes) / 1024.0); }

} // namespace kestrim::test
