#pragma once
#include "imaging/ImagingEngine.h"
#include "imaging/JpegCodec.h"

namespace kestrim::imaging {

// The JPEG that SaveFile writes for a held picture: resampled to the options' size when one is
// given, encoded at the libjpeg quality (progressive when asked), and, when the options ask for a
// least similarity, decoded again and compared on luma with the picture it was made from:
// errorNotVisiblyEqual below it. `out` holds the encoding only on success.
int encodeForSave(const DecodedImage& held, int quality, const SaveOptions& options, JpegBytes& out);

} // namespace kestrim::imaging
