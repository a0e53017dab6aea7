#pragma once
#include "core/SiteWindow.h"
#include "rewrite/ConversionJob.h"

#include <cstddef>
#include <optional>
#include <string>

// Names, places and links of converted images.
namespace kestrim {

// The converted file's full path beside the original: "KS" added to the name when replacing,
// "LS" otherwise; a GIF becomes ".jpg", any other extension stays as written. A GIF whose
// directory holds a JPEG of its stem (lola.gif beside lola.jpg, letter case ignored) keeps its
// extension in the name: lola-gifKS.jpg. Also put into lblsavename's tag for display.
std::string newImageName(SiteWindow& window, const std::string& replaceOption, const std::string& path);
// The same name without touching the window, for a replace option ("replace" or "lowsrc"): the
// one naming of converted files, for the passes, their prefetching and the manual walk.
std::string convertedImageName(const std::string& replaceOption, const std::string& path);

// The numbered names tried when the converted file's name is taken: photoKS-1.jpg up to
// photoKS-<this>.jpg.
inline constexpr int maxNumberedImageNames = 99;

// The file is a converted picture that this program wrote: a JPEG that carries its stamp.
bool isOwnConvertedFile(const std::string& path);

// Where the converted file of `original` goes in the directory `dir`: the name convertedImageName
// gives, unless something of that name, in `dir` or beside the original, is not a converted file
// of this program (isOwnConvertedFile): a user's file of the name is never replaced, nor does a
// copy of it, placed later, replace the converted file. Then the first numbered name that is free
// in both (photoKS-1.jpg, photoKS-2.jpg, ...) or an own file; nullopt when none is.
std::optional<std::string> convertedImageTarget(const std::string& replaceOption, const std::string& original,
                                                const std::string& dir);

// The file is a new file of an earlier run: a JPEG named as convertedImageTarget names the new
// files of a GIF or JPEG beside it (logoKS.jpg beside logo.gif, lola-gifLS.jpg beside lola.gif,
// photoKS.jpeg beside photo.jpeg; letter case ignored). Slimming it again would convert it twice.
// The plain name, which earlier versions wrote without the stamp, is known by the name alone:
// passing over a user's file of that name costs nothing. A numbered name (photoKS-1.jpg) counts
// only with the stamp.
bool isEarlierRunFile(const std::string& path);

// The file mirrored below site.saveDir; "" after the "Filepath Error" message when it does not
// lie below the index directory.
std::string saveTreePath(SiteWindow& window, const std::string& path);

// The "Filepath Error" message for an image outside the index directory.
void showFilepathError(SiteWindow& window, const std::string& path);

// Drive-path mode: the directory, ending in a backslash, that receives the entry's converted
// image: the image's place mirrored below the typed save directory. "" when that place would lie
// outside it (the image is outside the index directory).
std::string drivePathImageDir(const SiteWindow& window, const OutputPlacement& placement, const ResourceEntry& entry);

// The directory (without a trailing backslash) that receives the converted image of the entry in
// the placement's mode (save tree mirrored below saveDir, drive path as above, overwrite beside
// the original); nullopt when the image lies outside the index directory, the entry is empty or
// the mode writes nothing. Shows the "Filepath Error" message for an outside image when asked to.
std::optional<std::string> imageDestinationDir(SiteWindow& window, const OutputPlacement& placement,
                                               const ResourceEntry& entry, bool showMessage);

// The relative directory from the entry's page to its image, with "/" separators and a trailing
// "/"; "" when both are in one directory.
std::string imageLinkDir(const ResourceEntry& entry);

// The link by which the entry's page shows the converted file: imageLinkDir and the file's name,
// written with escapes when the page names the original with escapes ("Space%20Name.jpg").
std::string convertedImageLink(const ResourceEntry& entry, const std::string& convertedFile);

// The path as seen from the index directory, worked out through the entry's page directory, with
// "/" separators. Also put into lblsavename's tag for display.
std::string indexRelativeName(SiteWindow& window, const ResourceEntry& entry, const std::string& path);

} // namespace kestrim
