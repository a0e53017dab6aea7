#include "imaging/ImagingEngine.h"

#include <cmath>

namespace kestrim::imaging {

int engineQualityFactor(double qualityPercent) { return static_cast<int>(std::floor(257.0 - 2.55 * qualityPercent)); }

int jpegQualityForFactor(int factor) { return static_cast<int>(std::lround((257.0 - factor) / 2.55)); }

int ImagingEngine::QueryFile(const std::string&, int) { return errorUnknownFormat; }
void ImagingEngine::ClearFileFacts() { fileWidth_ = fileHeight_ = 0; fileSize_ = 0; }
int ImagingEngine::LoadFile(const std::string&, int, int) { return errorUnknownFormat; }
int ImagingEngine::SaveFile(const std::string&, int, int, int, bool) const { return errorNoImage; }
void ImagingEngine::PlaceImage(double l, double t, double w, double h) { ViewLeft = l; ViewTop = t; ViewWidth = w; ViewHeight = h; }
void ImagingEngine::ClipImage(double l, double t, double w, double h) { ClipLeft = l; ClipTop = t; ClipWidth = w; ClipHeight = h; }

} // namespace kestrim::imaging
