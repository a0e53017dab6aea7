#pragma once
#include "core/SiteWindow.h"

#include <string>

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

// The same opening for a file named without the dialog (host form, as the dialog would give it),
// such as the page a desktop's "Open with" hands to the program.
void openIndexPath(SiteWindow& window, const std::string& hostPath);

} // namespace kestrim::scan
