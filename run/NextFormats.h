#pragma once
#include "core/ModernChoices.h"
#include "rewrite/RunContext.h"

namespace kestrim {

// After the passes, for the choice of next-generation formats: makes the WebP and AVIF files of
// every picture the run handled (a converted one, one left as it is because its JPEG came out
// larger or would not look the same, a GIF whose transparency or animation a JPEG cannot keep)
// on the run's workers, keeps those smaller than the file the IMG shows, writes them beside that
// file, and wraps the IMG tags of the pages that show the picture in <picture> elements that
// offer them. A file an earlier run made at the same name is taken as it is. Nothing when neither
// format is chosen. The caller is shown each picture in turn; a stop it asks for ends the making
// of files between two pictures, and what was made is offered.
void offerNextFormats(RunContext& run, const ModernChoices& choices, unsigned workers);

} // namespace kestrim
