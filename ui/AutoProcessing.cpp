// "Start Auto Processing": the start checks, the low-resolution and replacement passes, the
// removal, the placing of untouched files and the report.
#include "ui/MainWindowModel.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "imaging/GifProbe.h"
#include "platform/HostPath.h"
#include "rewrite/Backups.h"
#include "rewrite/Conversion.h"
#include "rewrite/OutputCopies.h"
#include "rewrite/Placement.h"
#include "rewrite/Removal.h"
#include "rewrite/Workbench.h"
#include "ui/SiteReport.h"

#include <cstdio>

namespace kestrim {
namespace {

// A number as the shortest decimal text: 40, 22.5.
std::string decimalText(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

// A JPEG cannot keep a transparent colour or an animation: such GIFs stay as they are.
bool keepsItsFormat(const std::string& path) {
    return !imaging::probeGifTransparency(path).empty() || imaging::isAnimatedGif(path);
}

} // namespace

std::string halfQualityText(const std::string& qualityText) { return decimalText(leadingNumber(qualityText) / 2.0); }

bool MainWindowModel::startChecksPass() {
    if (!site().compressionChosen) {
        desktop().messageBox("Please choose a level of compression", "Kestrim Compression Level");
        return false;
    }
    if (!chklowsrc.checked && !chkreplaceimage.checked && !chkremoveimages.checked) {
        desktop().messageBox("Please Select an Image Replacement Option", "Kestrim Image Replacement");
        return false;
    }
    const TextBox& box = window.txtsavedir;
    if (box.text.empty() && !window.chkoverwritehtml.checked) {
        desktop().messageBox("Please enter a directory to save the altered HTML in", "Kestrim Save Directory");
        setFocus("txtsavedir");
        return false;
    }
    const std::string saveDir = platform::toSystemPath(box.text);
    if (auto colon = saveDir.find(':'); colon != std::string::npos) {
        if (driveTypeName(saveDir.substr(0, colon + 1)) != "fixed") {
            desktop().messageBox("The drive you have entered does not exist, or is not capable of saving and "
                                 "entire site onto it.",
                                 "Kestrim Invalid Save Drive", MessageIcon::Exclamation);
            setFocus("txtsavedir");
            return false;
        }
    }
    return true;
}

bool MainWindowModel::btnKestrimClick() {
    if (busy_ || !window.btnKestrim.enabled)
        return false;
    busy_ = true;
    showHourglass(desktop());
    makeBackups(window);
    const bool started = startChecksPass();
    if (started)
        runAutoProcessing();
    desktop().showProgress({});
    restoreCursor(desktop());
    busy_ = false;
    return started;
}

void MainWindowModel::runAutoProcessing() {
    if (chklowsrc.checked || chkreplaceimage.checked) {
        resolveSaveDir(window);
        clearOutputPages(window);
    }
    if (chklowsrc.checked) {
        site().replaceOption = "lowsrc";
        site().qualityText = halfQualityText(site().qualityText);
        runAutoPass("Low resolution pass");
    }
    showHourglass(desktop());
    if (chkreplaceimage.checked) {
        site().replaceOption = "replace";
        site().qualityText = "80";
        runAutoPass("Replacement pass");
    }
    if (chkremoveimages.checked) {
        removeImagesFromSite(window);
        return;
    }
    placeUntouchedFiles(window);
    reportSite(window);
}

void MainWindowModel::runAutoPass(const std::string& stage) {
    showHourglass(desktop());
    resolveSaveDir(window);
    std::size_t total = 0, done = 0;
    for (const ResourceEntry& row : site().resourceTable)
        total += row.selected ? 1 : 0;
    Workbench bench{window, Lead1, Lead2};
    for (std::size_t i = 0; i < site().resourceTable.slotCount(); ++i) {
        if (!site().resourceTable[i].selected)
            continue;
        desktop().showProgress({stage, ++done, total});
        const std::string path = site().resourceTable[i].path;
        if (keepsItsFormat(path)) {
            site().resourceTable[i].selected = false;
            continue;
        }
        window.lbliIndex.tag = std::to_string(i);
        convertCurrentImage(bench, path);
    }
    if (site().placedInSaveTree)
        placeUntouchedFiles(window);
    restoreCursor(desktop());
}

} // namespace kestrim
