// Where the two previews of the "Manual Processing" tab draw their pictures: the one scale of both,
// fitted or zoomed, and the spot that both show when either view is scrolled.
#include "ui/main/ManualTab.h"

#include <algorithm>
#include <cmath>

namespace kestrim {
namespace {

constexpr double zoomStep = 1.25; // a notch of the wheel
constexpr double largestZoom = 8;

// The offset of a picture's edge in a view (0 or less, as ViewLeft holds it) that keeps the spot
// the view showed at `pointer` under it while the picture, `length` picture pixels long, goes from
// the scale `before` to `after`. A picture shorter than the view's `room` is centred by the view
// and has no offset.
double keptOffset(double offset, double pointer, double before, double after, double length, int room) {
    const double drawnBefore = length * before;
    const double drawnAfter = length * after;
    const double edgeBefore = drawnBefore <= room ? (room - drawnBefore) / 2 : offset;
    if (drawnAfter <= room)
        return 0;
    const double spot = (pointer - edgeBefore) / before;
    return std::clamp(pointer - spot * after, room - drawnAfter, 0.0);
}

} // namespace

double ManualTab::fitScale() const {
    const auto image = Lead1.ImageHandle();
    if (!image || image->width <= 0 || image->height <= 0 || roomWidth_ <= 0 || roomHeight_ <= 0)
        return 1;
    return std::min({1.0, static_cast<double>(roomWidth_) / image->width,
                     static_cast<double>(roomHeight_) / image->height});
}

double ManualTab::previewScale() const { return chkactualsize.checked ? zoom_ : fitScale(); }

void ManualTab::placeAtScale(imaging::ImagingEngine& lead, double left, double top) {
    const auto image = lead.ImageHandle();
    const double scale = previewScale();
    lead.PlaceImage(left, top, image ? image->width * scale : 0, image ? image->height * scale : 0);
    if (&lead == &Lead1)
        showScale();
}

void ManualTab::showScale() {
    lblzoom.caption = Lead1.ImageHandle()
                          ? "Scale: " + std::to_string(std::lround(previewScale() * 100)) + " %"
                          : std::string();
}

void ManualTab::alignCompressedView() {
    Lead2.PlaceImage(Lead1.ViewLeft, Lead1.ViewTop, Lead2.ViewWidth, Lead2.ViewHeight);
    Lead2.ClipImage(Lead1.ViewLeft, Lead1.ViewTop, Lead2.ViewWidth, Lead2.ViewHeight);
    Lead2.Redisplay();
}

void ManualTab::previewScrolled(double left, double top) {
    Lead1.PlaceImage(-left, -top, Lead1.ViewWidth, Lead1.ViewHeight);
    Lead1.Redisplay();
    alignCompressedView();
}

// Both previews at the scale now chosen, the spot that was at (x, y) of the views at the scale
// `before` still there.
void ManualTab::rescalePreviews(double before, double x, double y) {
    const auto image = Lead1.ImageHandle();
    if (!image)
        return;
    const double after = previewScale();
    placeAtScale(Lead1, keptOffset(Lead1.ViewLeft, x, before, after, image->width, roomWidth_),
                 keptOffset(Lead1.ViewTop, y, before, after, image->height, roomHeight_));
    Lead1.Redisplay();
    placeAtScale(Lead2, Lead1.ViewLeft, Lead1.ViewTop);
    alignCompressedView();
}

void ManualTab::actualSizeClick(bool checked) {
    const double before = previewScale();
    chkactualsize.checked = checked;
    zoom_ = 1;
    rescalePreviews(before, roomWidth_ / 2.0, roomHeight_ / 2.0);
}

void ManualTab::previewResized(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == roomWidth_ && height == roomHeight_)
        return;
    const double before = previewScale();
    roomWidth_ = width;
    roomHeight_ = height;
    rescalePreviews(before, 0, 0);
}

void ManualTab::previewZoomed(double notches, double x, double y) {
    if (!Lead1.ImageHandle() || !std::isfinite(notches) || notches == 0)
        return;
    const double before = previewScale();
    double after = before * std::pow(zoomStep, notches);
    if ((before < 1 && after > 1) || (before > 1 && after < 1))
        after = 1;
    after = std::min(after, largestZoom);
    // Smaller than the whole picture shows nothing more: that far out the picture is fitted again
    // and follows the view's size once more.
    chkactualsize.checked = after > fitScale();
    zoom_ = chkactualsize.checked ? after : 1;
    rescalePreviews(before, x, y);
}

} // namespace kestrim
