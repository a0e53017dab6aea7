#pragma once
#include <string>
#include <string_view>

// The manual walk shows its compressed preview from a copy beside the settings file: the
// program's own directory, or the user's data directory when the program's cannot be written.
// The copy is named for the process that made it ("KSTemp-" and its number, with the picture's
// extension), so that two running copies of the program keep off each other's preview.
namespace kestrim::platform {

// This process's preview copy (system form); `extension` without its dot, "" for none.
std::string previewFilePath(std::string_view extension);

// A program that was killed in the middle of a walk leaves its copy behind: this takes away
// every preview copy in the preview directory whose process no longer runs, and nothing else.
void removeLeftPreviews();

} // namespace kestrim::platform
