/*
 * Makes the JPEG for a save in up to three steps: resample, encode, then decode again to measure
 * the result. The first step that gives a non-zero status ends the work, and that status is
 * returned.
 */
#include "imaging/SaveEncoding.h"

#include "imaging/Resample.h"
#include "imaging/Ssim.h"

namespace kestrim::imaging {
namespace {

// A size of 800 by 0 counts as none given.
bool resizes(const DecodedImage& held, const SaveOptions& options) {
    return options.width > 0 && options.height > 0 && (options.width != held.width || options.height != held.height);
}

int encodeAndCheck(const DecodedImage& source, int quality, const SaveOptions& options, JpegBytes& out) {
    if (int status = encodeJpeg(source, quality, out, options.progressive))
        return status;
    if (options.minLumaSsim <= 0)
        return 0;
    DecodedImage written;
    if (int status = decodeJpeg(out.view(), written))
        return status;
    // The source here is the picture after resampling, since lumaSsim answers 0 for pictures of
    // different sizes.
    return lumaSsim(source, written) < options.minLumaSsim ? errorNotVisiblyEqual : 0;
}

} // namespace

int encodeForSave(const DecodedImage& held, int quality, const SaveOptions& options, JpegBytes& out) {
    if (!resizes(held, options))
        return encodeAndCheck(held, quality, options, out);
    DecodedImage resampled;
    if (int status = resamplePicture(held, options.width, options.height, resampled))
        return status;
    return encodeAndCheck(resampled, quality, options, out);
}

} // namespace kestrim::imaging
