#pragma once
#include "core/SiteState.h"
#include "imaging/ImagingEngine.h"
#include "platform/DiskFiles.h"
#include "rewrite/ConversionJob.h"
#include "rewrite/Placement.h"
#include "rewrite/RunContext.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/RecordedEvents.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace kestrim::test {

// A site in a temporary tree: the index directory is <tmp>\site\, the index file index.htm in it.
// Everything a test writes lies below the temporary directory. The run writes into the save tree
// SmallVersion until a test places its output elsewhere.
struct SiteFixture {
    TempDir dir;
    platform::DiskFiles disk;
    SiteState site;
    RecordedEvents events;
    RunRecord record;
    RunContext run{site, disk, events, OutputPlacement{}, record};
    imaging::ImagingEngine engine{disk};

    SiteFixture() {
        dir.makeDir("site");
        site.indexDir = dir.path("site") + "\\";
        site.indexFile = dir.path("site/index.htm");
        place(OutputChoice{});
    }

    // System path of a file below the temporary directory.
    std::string at(std::string_view relative) const { return dir.path(relative); }
    std::string write(std::string_view relative, std::string_view bytes) const { return dir.write(relative, bytes); }
    std::string read(std::string_view relative) const { return dir.read(relative); }
    bool exists(std::string_view relative) const { return dir.exists(relative); }

    // A file as this program's JPEG encoder begins one (the start of a JPEG with its stamp), then
    // `rest`: a converted file an earlier run left.
    std::string writeStamped(std::string_view relative, std::string_view rest = "") const {
        return write(relative, withKestrimStamp(rest));
    }

    // Appends a resource row found on `pageRelative`; returns its slot.
    std::size_t addEntry(std::string_view pathRelative, std::string reference, std::string_view pageRelative,
                         ResourceKind kind = ResourceKind::Image, bool selected = true) {
        site.currentPage = at(pageRelative);
        return addEntryAt(at(pathRelative), std::move(reference), kind, selected);
    }
    std::size_t addEntryAt(std::string path, std::string reference, ResourceKind kind = ResourceKind::Image,
                           bool selected = true) {
        site.appendResource(std::move(path), std::move(reference), kind);
        const std::size_t slot = site.resourceTable.lastSlot() - 1;
        site.resourceTable[slot].selected = selected;
        return slot;
    }
    // The job of a pass for the row, as the run's loop makes it.
    ConversionJob job(std::size_t slot, PassKind pass, double quality = 80) const {
        return conversionJob(site, slot, pass, quality).value();
    }

    void place(const OutputChoice& choice) { run.placement = outputPlacement(choice, site.indexDir); }
    void useSaveTree(std::string text = defaultSaveDirName) { place(OutputChoice{std::move(text), false}); }
    // A full path as chosen in the directory chooser: host form below the temporary directory.
    void useDrivePath(std::string_view relative = "out") { place(OutputChoice{dir.hostPath(relative), false}); }
    void useOverwrite() { place(OutputChoice{"", true}); }
    // No save directory and no overwrite.
    void useNoOutput() { place(OutputChoice{"", false}); }

    // The events the user is told of in a message box: all but the list's and the labels' own.
    std::size_t messagesTold() const {
        return static_cast<std::size_t>(
            std::count_if(events.events.begin(), events.events.end(), [](const RunEvent& e) {
                return !std::holds_alternative<events::RowDropped>(e) && !std::holds_alternative<events::SavedAs>(e) &&
                       !std::holds_alternative<events::PassStarted>(e);
            }));
    }
    // The name the last conversion told it saved its file as; "" when none did.
    std::string savedAs() const {
        const auto saved = events.all<events::SavedAs>();
        return saved.empty() ? std::string() : saved.back().name;
    }
    // Whether the row was told dropped from the list.
    bool rowDropped(std::size_t slot) const {
        const auto dropped = events.all<events::RowDropped>();
        return std::any_of(dropped.begin(), dropped.end(), [&](const events::RowDropped& e) { return e.slot == slot; });
    }

    // Every regular file below the temporary directory, relative with "/".
    std::set<std::string> files() const {
        std::set<std::string> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir.host()))
            if (e.is_regular_file())
                out.insert(std::filesystem::relative(e.path(), dir.host()).generic_string());
        return out;
    }
};

} // namespace kestrim::test
