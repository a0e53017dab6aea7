#pragma once
#include "core/SiteState.h"
#include "core/SlimOptions.h"
#include "platform/Files.h"
#include "rewrite/Placement.h"

#include <cstddef>
#include <optional>
#include <string>

// Names, places and links of converted images.
namespace kestrim {

// The converted file's full path beside the original (newImageName): "KS" added to the name for a
// replacement, "LS" for a low-resolution copy; a GIF becomes ".jpg", any other extension stays as
// written. A GIF whose directory holds a JPEG of its stem (lola.gif beside lola.jpg, letter case
// ignored) keeps its extension in the name: lola-gifKS.jpg. The one naming of converted files, for
// the passes, their prefetching and the manual walk.
std::string convertedImageName(const platform::Files& files, PassKind pass, const std::string& path);

// The converted file is larger than its original: it would make the site heavier.
bool largerThanOriginal(const platform::Files& files, const std::string& converted, const std::string& original);

// The numbered names tried when the converted file's name is taken: photoKS-1.jpg up to
// photoKS-<this>.jpg.
inline constexpr int maxNumberedImageNames = 99;

// The file is a converted picture that this program wrote: a JPEG that carries its stamp.
bool isOwnConvertedFile(const platform::Files& files, const std::string& path);

// Where the converted file of `original` goes in the directory `dir`: the name convertedImageName
// gives, unless something of that name, in `dir` or beside the original, is not a converted file
// of this program (isOwnConvertedFile): a user's file of the name is never replaced, nor does a
// copy of it, placed later, replace the converted file. Then the first numbered name that is free
// in both (photoKS-1.jpg, photoKS-2.jpg, ...) or an own file; nullopt when none is.
std::optional<std::string> convertedImageTarget(const platform::Files& files, PassKind pass,
                                                const std::string& original, const std::string& dir);

// Whether a file is one that this program wrote, of the kind a caller looks for.
using OwnFileTest = bool (*)(const platform::Files& files, const std::string& path);

// Where a file of this program's named `name` (photoKS.jpg) goes in `dir`: that name, unless
// something of it, in `dir` or beside the original, is no file of the program's own (`own`);
// then the first numbered name that is free in both (photoKS-1.jpg, photoKS-2.jpg, ...) or
// holds an own file; nullopt when none is.
std::optional<std::string> freeNameFor(const platform::Files& files, const std::string& name,
                                       const std::string& original, const std::string& dir, OwnFileTest own);

// The file is a new file of an earlier run: a JPEG named as convertedImageTarget names the new
// files of a GIF or JPEG beside it (logoKS.jpg beside logo.gif, lola-gifLS.jpg beside lola.gif,
// photoKS.jpeg beside photo.jpeg; letter case ignored). Slimming it again would convert it twice.
// The plain name, which earlier versions wrote without the stamp, is known by the name alone:
// passing over a user's file of that name costs nothing. A numbered name (photoKS-1.jpg) counts
// only with the stamp.
bool isEarlierRunFile(const platform::Files& files, const std::string& path);

// The file is named as the program names a new file of a GIF or JPEG beside it: as
// isEarlierRunFile knows its JPEGs, numbered or not, and as candidateTarget names the WebP and
// AVIF files of a replacement (photoKS.webp beside photo.jpg, logoKS-1.avif beside logo.gif).
// Says nothing of who wrote it: only the program's stamp does.
bool namedAsNewFile(const platform::Files& files, const std::string& path);

// The directory (without a trailing backslash) that receives the converted image of the entry in
// the placement's mode (save tree and drive path: the image's place mirrored below the save
// directory; overwrite: beside the original); nullopt when the image lies outside the index
// directory, the entry is empty or the mode writes nothing.
std::optional<std::string> imageDestinationDir(const OutputPlacement& placement, const ResourceEntry& entry);

// The relative directory from the entry's page to its image, with "/" separators and a trailing
// "/"; "" when both are in one directory.
std::string imageLinkDir(const platform::Files& files, const ResourceEntry& entry);

// The link by which the entry's page shows the converted file: imageLinkDir and the file's name,
// written with escapes when the page names the original with escapes ("Space%20Name.jpg").
std::string convertedImageLink(const platform::Files& files, const ResourceEntry& entry,
                               const std::string& convertedFile);

// The path as seen from the index directory `indexDir`, worked out through the entry's page
// directory, with "/" separators.
std::string indexRelativeName(const platform::Files& files, const std::string& indexDir, const ResourceEntry& entry,
                              const std::string& path);

} // namespace kestrim
