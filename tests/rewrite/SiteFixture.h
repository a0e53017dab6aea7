#pragma once
#include "core/SiteWindow.h"
#include "imaging/ImagingEngine.h"
#include "rewrite/ConversionJob.h"
#include "rewrite/TreePaths.h"
#include "rewrite/Workbench.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace kestrim::test {

// A site in a temporary tree: the index directory is <tmp>\site\, the index file index.htm in it.
// Everything a test writes lies below the temporary directory.
struct SiteFixture {
    TempDir dir;
    ScriptedDesktop desktop;
    SiteWindow window{desktop};
    imaging::ImagingEngine lead1;
    imaging::ImagingEngine lead2;
    Workbench bench{window, lead1, lead2};

    SiteFixture() {
        dir.makeDir("site");
        window.site.indexDir = dir.path("site") + "\\";
        window.site.indexFile = dir.path("site/index.htm");
    }

    SiteState& site() { return window.site; }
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

    // Appends a resource row found on `pageRelative` and makes it the current one.
    std::size_t addEntry(std::string_view pathRelative, std::string reference, std::string_view pageRelative,
                         std::string kind = "gif/jpg", bool selected = true) {
        site().currentPage = at(pageRelative);
        return addEntryAt(at(pathRelative), std::move(reference), std::move(kind), selected);
    }
    std::size_t addEntryAt(std::string path, std::string reference, std::string kind = "gif/jpg",
                           bool selected = true) {
        site().appendResource(std::move(path), std::move(reference), std::move(kind));
        const std::size_t slot = site().resourceTable.lastSlot() - 1;
        site().resourceTable[slot].selected = selected;
        makeCurrent(slot);
        return slot;
    }
    void makeCurrent(std::size_t slot) { window.lbliIndex.tag = std::to_string(slot); }
    // The conversion job of the current entry with the site's present settings.
    ConversionJob currentJob() const { return conversionJob(window, outputPlacement(window), currentIndex(window).value()).value(); }

    void useSaveTree(std::string text = "SmallVersion") {
        window.txtsavedir.text = std::move(text);
        window.chkoverwritehtml.checked = false;
    }
    // A full path as chosen in the directory chooser: host form below the temporary directory.
    void useDrivePath(std::string_view relative = "out") {
        window.txtsavedir.text = dir.hostPath(relative);
        window.chkoverwritehtml.checked = false;
    }
    void useOverwrite() {
        window.txtsavedir.text.clear();
        window.chkoverwritehtml.checked = true;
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
