#pragma once
#include "core/SiteWindow.h"

namespace kestrim::scan {

// The toolbar's Open: resets the site state, asks for the index file (starting in the HTMLDir
// setting), remembers its directory when OpenOption is "last", scans it and, when whatToBust is
// "All", the whole site, then lists the resources, shows the estimate and either enables the two
// start buttons or says that nothing is over the mark size. False when the user cancelled: the
// state is then reset while the list, the labels and the buttons keep what they showed.
//
// Selecting the first compression option buttons and setting replaceOption, qualityText,
// qualityIndex and compressionChosen are left to the window model, which runs those buttons'
// handlers after this returns true.
bool openIndexFile(SiteWindow& window);

} // namespace kestrim::scan
