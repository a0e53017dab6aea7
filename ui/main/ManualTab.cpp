// The "Manual Processing" tab: the walk's steps as the user takes them.
#include "ui/main/ManualTab.h"

#include "rewrite/ImageNaming.h"
#include "run/RunGuards.h"
#include "ui/messages/RunMessages.h"

namespace kestrim {

ManualTab::ManualTab(Links links) : Lead1(links.files), Lead2(links.files), links_(std::move(links)) {}

ManualTab::~ManualTab() {
    deletePreviewFile();
}

bool ManualTab::startChecksPass(bool lowsrc, bool replace) {
    std::optional<events::StartRefusal> refusal;
    if (!lowsrc && !replace)
        refusal = events::StartRefusal::NoManualOption;
    else if (links_.processing.qualityText.empty())
        refusal = events::StartRefusal::ManualCompressionNotChosen;
    if (!refusal)
        return true;
    links_.events.tell(events::StartRefused{*refusal});
    links_.tabs.setEnabled(tabManual, false);
    links_.tabs.select(tabAdvanced);
    return false;
}

void ManualTab::begin(std::unique_ptr<ManualWalk> walk) {
    walk_ = std::move(walk);
    showHourglass(links_.desktop);
    links_.processing.replaceOption =
        walk_->pass() == PassKind::Replace ? ReplaceOption::Replace : ReplaceOption::LowSrc;
    links_.showSlot(0); // nothing shown yet: every selected entry is ahead
    if (!walk_->moveToNext()) {
        finishWalk();
        return;
    }
    btnnext.enabled = true;
    showImage();
    if (!walking())
        return;
    links_.tabs.setVisible(tabManual, true);
    links_.tabs.setEnabled(tabManual, true);
    links_.tabs.select(tabManual);
    restoreCursor(links_.desktop);
}

void ManualTab::showSlot() {
    links_.showSlot(walk_->current());
    links_.showSaveName(walk_->currentPath());
}

void ManualTab::showImage() {
    showSlot();
    btnSaveImage.enabled = true;
    std::string path = walk_->currentPath();
    deletePreviewFile();
    makePreviewCopy(path);
    // A file of a format the engine does not know leaves the walk without a word.
    while (Lead1.QueryFile(path) == imaging::errorUnknownFormat) {
        walk_->leaveAsNoPicture();
        if (!walk_->moveToNext()) {
            finishWalk();
            restoreCursor(links_.desktop);
            return;
        }
        links_.showSlot(walk_->current());
        path = walk_->currentPath();
        deletePreviewFile();
        makePreviewCopy(path);
        links_.showSaveName(path);
    }
    if (!loadOriginal(path))
        return;
    openNextPreviews();
    Lead1.Redisplay();
    clearCompressedSide();
    // Each image starts at the quality of tab "Advanced Processing", and shows it as chosen.
    const int option = links_.processing.qualityIndex;
    rbcompress.selected = option;
    compressPreview(option);
    if (!previewCompressed_ && option == otherOption && isWholeQuality(txtother2.text))
        compressPreview(option); // "Other" has just taken the value of tab "Advanced Processing"
    showPreviewFacts(true);
    restoreCursor(links_.desktop);
}

void ManualTab::btnnextClick() {
    if (!walking() || !btnnext.enabled)
        return;
    const std::string path = walk_->currentPath();
    guardedStep(links_.record, path, "the picture could not be placed", [&] {
        const MessageGroup boxes(links_.desktop);
        showHourglass(links_.desktop);
        walk_->placeUnsaved();
        if (walk_->moveToNext()) {
            showImage();
            restoreCursor(links_.desktop);
            return;
        }
        finishWalk();
    });
    restoreCursor(links_.desktop);
}

void ManualTab::btnSaveImageClick() {
    if (!walking() || !btnSaveImage.enabled)
        return;
    btnnext.enabled = false;
    btnSaveImage.enabled = false;
    showHourglass(links_.desktop);
    const std::string path = walk_->currentPath();
    guardedStep(links_.record, path, "the picture could not be saved", [&] {
        const MessageGroup boxes(links_.desktop);
        using Saved = ManualWalk::Saved;
        const Saved saved = walk_->save(previewCompressed_ ? std::optional(lblcompressed.tag) : std::nullopt);
        if (saved == Saved::NoPreview || saved == Saved::Larger)
            btnSaveImage.enabled = true;
        if (saved == Saved::Saved)
            links_.showSaveName(convertedImageName(links_.files, walk_->pass(), path));
    });
    btnnext.enabled = true;
    restoreCursor(links_.desktop);
}

void ManualTab::finishWalk() {
    links_.events.tell(events::NoImagesLeft{});
    links_.processing.replaceOption =
        walk_->pass() == PassKind::Replace ? ReplaceOption::Replace : ReplaceOption::LowSrc;
    walk_->placeOutput(true);
    links_.desktop.showProgress({}); // the walk's end showed how its copying and offers went
    links_.showStandardTab();
    clearPreview();
    restoreCursor(links_.desktop);
    walk_->report();
    if (!links_.record.failures.empty())
        links_.desktop.showMessage(runFailuresMessage(links_.record.failures));
    releaseWalk();
}

void ManualTab::endWalk() {
    if (!walk_)
        return;
    // The images not yet passed with Next are placed as Next places them, and the rest as at the
    // walk's own end: the output is a complete site however the walk is left.
    guardedStep(links_.record, "", "the output of manual processing could not be completed", [this] {
        walk_->placeRest();
        links_.processing.replaceOption =
            walk_->pass() == PassKind::Replace ? ReplaceOption::Replace : ReplaceOption::LowSrc;
        walk_->placeOutput(false);
        links_.desktop.showProgress({});
    });
    releaseWalk();
    guardedStep(links_.record, "", "", [this] {
        if (!links_.record.failures.empty())
            links_.desktop.showMessage(runFailuresMessage(links_.record.failures));
    });
}

void ManualTab::releaseWalk() {
    if (!walk_)
        return;
    clearPreview();
    deletePreviewFile();
    btnnext.enabled = false;
    btnSaveImage.enabled = false;
    txtother2.enabled = false;
    rbpreview[1].enabled = rbpreview[2].enabled = false;
    walk_.reset();
    links_.walkEnded();
}

} // namespace kestrim
