#pragma once
#include "rewrite/RunContext.h"

// The output tree holds whatever its pages refer to.
namespace kestrim {

// In save-tree and drive-path mode: copies, unchanged, every existing file inside the index
// directory that an output page refers to (any tag, any attribute, STYLE and stylesheet url()
// values; see scan::fileReferences), and reads each copied page or stylesheet the same way, so
// the output is closed under its local references. The save tree is taken as the site's own
// directory: a reference is resolved from where its page lies in the output, and the file it
// names there is the file at the same place below the index directory. Files already in the
// output are left as they are; references that climb out of the output, or lead into the save
// tree from the site, are not followed. Lists nothing: the resource table stays as it is.
void closeOutputReferences(RunContext& run);

} // namespace kestrim
