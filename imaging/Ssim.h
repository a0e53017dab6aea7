#pragma once
#include "imaging/ImagingEngine.h"

#include <vector>

// How alike two pictures look to the eye, measured on their luma.
namespace kestrim::imaging {

// The least similarity at which a recompressed picture counts as looking the same as its original.
inline constexpr double visiblyEqualSsim = 0.95;

// The mean structural similarity (SSIM) of the two pictures' luma (Y of BT.601, as JPEG codes it),
// over 8x8 windows placed every 4 pixels; a picture narrower or lower than 8 pixels is one window.
// As in Wang and Bovik's reference implementation, a large picture is first reduced by
// viewingScale (means of blocks), so that the measure judges it at the scale an eye takes it in
// rather than pixel by pixel. 1 for equal pictures, lower the more their structure differs; 0
// when the sizes differ or a picture is empty.
double lumaSsim(const DecodedImage& a, const DecodedImage& b);

// A picture's luma at its viewing scale, as lumaSsim compares it: made once for a picture that is
// compared many times, and made without holding the picture's luma at full size.
struct ViewedLuma {
    int width = 0, height = 0; // of the picture it was made from
    int planeWidth = 0, planeHeight = 0;
    std::vector<float> values;
};
ViewedLuma viewedLuma(const DecodedImage& image);

// lumaSsim of the two pictures the planes were made from.
double lumaSsim(const ViewedLuma& a, const ViewedLuma& b);

// The reduction for a picture of this size: its shorter side over 256, rounded, at least 1.
int viewingScale(int width, int height);

} // namespace kestrim::imaging
