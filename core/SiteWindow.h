#pragma once
#include "core/Controls.h"
#include "core/Desktop.h"
#include "core/PictureResults.h"
#include "core/RunFailure.h"
#include "core/SiteState.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kestrim {

// The save directory filled in wherever none is set: one spelling, since on a case-sensitive disk
// "smallversion" would be another folder.
inline constexpr const char* defaultSaveDirName = "SmallVersion";

// The part of the main window that opening, listing and rewriting a site read and write: the site
// state, the desktop, and the controls and carriers those operations touch. The main window model
// owns one; the lower layers take it by reference and know nothing of the rest of the window.
struct SiteWindow {
    explicit SiteWindow(Desktop& d) : desktop(d) {}

    Desktop& desktop;
    SiteState site;

    ListBox lstImages;
    TextBox txtmarksize{.text = "30"};
    ComboBox cmbSpeed;
    Label lbldowntime;
    Label lblSize;
    Button btnKestrim{.caption = "Start Auto Processing", .enabled = false};
    Button btnManual{.caption = "Start Manual Processing", .enabled = false};

    TextBox txtsavedir{.text = defaultSaveDirName};
    CheckBox chkoverwritehtml{.caption = "Overwrite Original HTML"};

    Label lbliIndex{.visible = false};   // tag: slot number of the resource in hand
    Label lblsavename{.visible = false}; // tag: name of the converted file

    // What failed during the latest run, in the order it failed; shown when the run ends.
    RunFailures runFailures;
    // What the latest run did with each picture it visited, for the savings report.
    PictureResults pictureResults;
    // Pages (as platform::pathKey) whose backup could not be made in the latest run: overwrite mode leaves
    // them as they are.
    std::set<std::string> pagesWithoutBackup;

    void recordFailure(std::string path, std::string reason) {
        runFailures.add(std::move(path), std::move(reason));
    }
};

} // namespace kestrim
