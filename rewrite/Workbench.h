#pragma once
#include "core/SiteWindow.h"
#include "imaging/ImagingEngine.h"

namespace kestrim {

class PageHold;

// What the rewriting operations work on: the window surface (site state, controls, carriers,
// desktop) and the window's two engine views, the original image (lead1) and the compressed
// preview (lead2). An automatic pass also holds the page it is editing between its pictures.
struct Workbench {
    SiteWindow& window;
    imaging::ImagingEngine& lead1;
    imaging::ImagingEngine& lead2;
    PageHold* pageHold = nullptr;
};

} // namespace kestrim
