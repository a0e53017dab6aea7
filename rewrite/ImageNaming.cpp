/*
 * Decides what a converted picture is called, which directory receives it and how its page links
 * to it, and recognises such names again later. convertedImageName makes the name from the
 * original's; freeNameFor tries it and its numbered forms until one is free or holds a file that
 * the own-file test accepts. namedAsNewFileBeside goes the opposite way, from a name back to an
 * original beside it, so a change to the suffixes, the number form or the GIF mark has to be made
 * on both sides.
 */
#include "rewrite/ImageNaming.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "imaging/JpegCodec.h"
#include "platform/PathCompare.h"
#include "platform/RegularFile.h"
#include "rewrite/Placement.h"
#include "rewrite/TreePaths.h"
#include "scan/FileReferences.h"
#include "scan/Resolve.h"

#include <algorithm>
#include <vector>

namespace kestrim {
namespace {

// Directories are compared part by part, so "." and ".." are resolved first: C:\site\.\old\..\img
// gives C:, site and img.
std::vector<std::string> components(std::string_view directory) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (from < directory.size()) {
        std::size_t to = directory.find('\\', from);
        if (to == npos)
            to = directory.size();
        const std::string_view part = directory.substr(from, to - from);
        if (part == ".." && !parts.empty())
            parts.pop_back();
        else if (!part.empty() && part != ".")
            parts.emplace_back(part);
        from = to + 1;
    }
    return parts;
}

std::string withSlashes(std::string text) {
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

// A path cut at its last dot: C:\site\lola.gif is the base C:\site\lola (the stem lola in the
// directory C:\site) and the extension gif. A name without a dot is its own base.
struct ImageName {
    std::string directory;
    std::string stem;
    std::string base;
    std::string extension;
};

ImageName splitImageName(const std::string& path) {
    // A dot counts only within the file name: C:\my.site\lola has no extension, although its
    // directory holds a dot.
    const std::size_t slash = path.rfind('\\');
    const std::size_t nameStart = slash == npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    const bool hasExtension = dot != npos && dot >= nameStart;
    const std::size_t baseEnd = hasExtension ? dot : path.size();
    return ImageName{slash == npos ? std::string() : path.substr(0, slash), path.substr(nameStart, baseEnd - nameStart),
                     path.substr(0, baseEnd), hasExtension ? path.substr(dot + 1) : std::string()};
}

// A numbered name's stem without its "-<number>" (photoKS-2 gives photoKS), as
// convertedImageTarget writes the numbers; nullopt for any other stem.
std::optional<std::string> unnumberedStem(const std::string& stem) {
    // Accepts numbers in the form freeNameFor writes, with no leading zero and no more digits than
    // maxNumberedImageNames has: photo-12 gives photo, while photo-07, photo-100 and a bare photo-
    // are refused.
    const std::size_t dash = stem.rfind('-');
    if (dash == npos || dash + 1 == stem.size() || stem[dash + 1] == '0' ||
        stem.size() - dash - 1 > std::to_string(maxNumberedImageNames).size())
        return std::nullopt;
    for (std::size_t i = dash + 1; i < stem.size(); ++i)
        if (stem[i] < '0' || stem[i] > '9')
            return std::nullopt;
    return stem.substr(0, dash);
}

} // namespace

std::optional<std::string> freeNameFor(const platform::Files& files, const std::string& name,
                                       const std::string& original, const std::string& dir, OwnFileTest own) {
    const ImageName split = splitImageName(name);
    const std::string extension = split.extension.empty() ? std::string() : "." + split.extension;
    const std::string originalDir = parentDirectory(original);
    // The name may hold the program's file: nothing is there, or a file of the program's own is.
    const auto mayHold = [&](const std::string& path) { return !existsByListing(files, path) || own(files, path); };
    // Round 0 tries the plain name, so up to 100 names are tried; with a user's photoKS.jpg in
    // place, photoKS-1.jpg is next.
    for (int n = 0; n <= maxNumberedImageNames; ++n) {
        const std::string file = n == 0 ? split.stem + extension : split.stem + "-" + std::to_string(n) + extension;
        const std::string target = joinPath(dir, file);
        if (mayHold(target) && (sameFile(originalDir, dir) || mayHold(joinPath(originalDir, file))))
            return target;
    }
    return std::nullopt;
}

std::string convertedImageName(const platform::Files& files, PassKind pass, const std::string& path) {
    const ImageName name = splitImageName(path);
    const std::string suffix = pass == PassKind::Replace ? "KS" : "LS";
    // Only a GIF changes its extension and can so run into another picture's new name. The look
    // for ".jpg" is enough, as lola.jpeg becomes lolaKS.jpeg, which differs from lolaKS.jpg.
    if (!equalsNoCase(name.extension, "gif"))
        return name.base + suffix + (name.extension.empty() ? "" : "." + name.extension);
    // The JPEG of the same stem would get the same new names, and each page would show the
    // picture converted last.
    if (files.holdsFileNamedLike(name.directory, name.stem + ".jpg"))
        return name.base + "-" + name.extension + suffix + ".jpg";
    return name.base + suffix + ".jpg";
}

bool largerThanOriginal(const platform::Files& files, const std::string& converted, const std::string& original) {
    const auto newSize = files.length(converted);
    const auto oldSize = files.length(original);
    // An equal length, or one that cannot be had, counts as not larger, so Converter::place keeps
    // the converted file in these cases.
    return newSize && oldSize && *newSize > *oldSize;
}

bool isOwnConvertedFile(const platform::Files& files, const std::string& path) {
    const platform::RegularFile file = files.open(path);
    // A file that cannot be opened or read counts as not the program's own, so freeNameFor passes
    // its name over instead of giving it out for writing.
    if (!file.isOpen())
        return false;
    constexpr std::size_t headBytes = 4096; // the stamp follows the first marker
    const auto head = file.readAt(0, headBytes);
    return head && imaging::carriesKestrimStamp(*head);
}

std::optional<std::string> convertedImageTarget(const platform::Files& files, PassKind pass,
                                                const std::string& original, const std::string& dir) {
    // Just the name is taken from the path beside the original, as `dir` may be a mirrored
    // directory elsewhere.
    return freeNameFor(files, fileNamePart(convertedImageName(files, pass, original)), original, dir,
                       isOwnConvertedFile);
}

namespace {

bool isJpegExtension(std::string_view extension) {
    return equalsNoCase(extension, "jpg") || equalsNoCase(extension, "jpeg") ||
           equalsNoCase(extension, "jpe");
}

bool isNextFormatExtension(std::string_view extension) {
    return equalsNoCase(extension, "webp") || equalsNoCase(extension, "avif");
}

// The name is one that the program gives a new file of a GIF or JPEG in the same directory.
bool namedAsNewFileBeside(const platform::Files& files, const ImageName& name) {
    const bool jpeg = isJpegExtension(name.extension);
    const bool next = isNextFormatExtension(name.extension);
    if (!jpeg && !next)
        return false;
    // The name is taken apart from its end: lola-gifKS-2.jpg loses -2, then KS, then -gif, and
    // counts when lola.gif is in the directory. A stem without a number is used as it is.
    const std::string namedStem = unnumberedStem(name.stem).value_or(name.stem);
    const auto beside = [&](const std::string& file) { return files.holdsFileNamedLike(name.directory, file); };
    for (const std::string_view suffix : {"KS", "LS"}) {
        // The next-generation files are made of the replacement alone.
        if ((next && suffix == "LS") || namedStem.size() <= suffix.size() ||
            !endsWithNoCase(namedStem, suffix))
            continue;
        const std::string stem = namedStem.substr(0, namedStem.size() - suffix.size());
        // A JPEG original keeps its extension, so photoKS.jpeg asks for photo.jpeg and not for
        // photo.jpg.
        if (jpeg && beside(stem + "." + name.extension))
            return true;
        // A WebP or AVIF name does not tell the original's extension, so each JPEG spelling is
        // tried before the GIF.
        if (next && (beside(stem + ".jpg") || beside(stem + ".jpeg") || beside(stem + ".jpe")))
            return true;
        // A converted GIF is named .jpg, so a .jpeg or .jpe name cannot come from one.
        if (jpeg && !equalsNoCase(name.extension, "jpg"))
            continue;
        if (beside(stem + ".gif"))
            return true;
        // Undoes the name that convertedImageName gives a GIF with a JPEG of its stem. The size
        // test keeps a stem of just -gif from being cut to nothing.
        constexpr std::string_view gifMark = "-gif";
        if (stem.size() > gifMark.size() && endsWithNoCase(stem, gifMark) &&
            beside(stem.substr(0, stem.size() - gifMark.size()) + ".gif"))
            return true;
    }
    return false;
}

} // namespace

bool isEarlierRunFile(const platform::Files& files, const std::string& path) {
    const ImageName name = splitImageName(path);
    if (!isJpegExtension(name.extension))
        return false;
    // A number also ends many ordinary names, such as beach-12.jpg, so here the file is opened for
    // its stamp; names without a number are judged without opening it.
    if (unnumberedStem(name.stem) && !isOwnConvertedFile(files, path))
        return false;
    return namedAsNewFileBeside(files, name);
}

bool namedAsNewFile(const platform::Files& files, const std::string& path) {
    return namedAsNewFileBeside(files, splitImageName(path));
}

std::optional<std::string> imageDestinationDir(const OutputPlacement& placement, const ResourceEntry& entry) {
    if (entry.empty())
        return std::nullopt;
    const std::string& path = entry.path;
    std::optional<std::string> target;
    switch (placement.mode) {
    case PlacementMode::DrivePath:
    case PlacementMode::SaveTree:
        // With the index directory C:\site and the save directory D:\out, C:\site\img\lola.gif
        // goes to D:\out\img.
        target = mirroredPath(placement.saveDir, placement.indexDir, path);
        break;
    case PlacementMode::Overwrite:
        if (relativeBelow(placement.indexDir, path))
            target = path;
        break;
    case PlacementMode::None:
        break;
    }
    if (!target)
        return std::nullopt;
    return parentDirectory(*target);
}

std::string imageLinkDir(const platform::Files& files, const ResourceEntry& entry) {
    const auto image = components(directoryPart(files, entry.path));
    const auto page = components(directoryPart(files, entry.page));
    std::size_t common = 0;
    // The page C:\site\pages\a.html and the image C:\site\img\lola.gif share C: and site; one
    // "../" leaves pages and "img/" enters the image's directory, giving "../img/".
    while (common < image.size() && common < page.size() && platform::pathsEqual(image[common], page[common]))
        ++common;
    std::string link;
    for (std::size_t i = common; i < page.size(); ++i)
        link += "../";
    for (std::size_t i = common; i < image.size(); ++i)
        link += image[i] + "/";
    return link;
}

std::string convertedImageLink(const platform::Files& files, const ResourceEntry& entry,
                               const std::string& convertedFile) {
    const std::string link = imageLinkDir(files, entry) + fileNamePart(convertedFile);
    return scan::namedWithEscapes(entry) ? scan::percentEncoded(link) : link;
}

std::string indexRelativeName(const platform::Files& files, const std::string& indexDir, const ResourceEntry& entry,
                              const std::string& path) {
    const std::string pageDir = directoryPart(files, entry.page);
    std::string result;
    // Only lengths are compared, so the page is taken to lie at or below the index directory. When
    // its directory is the shorter text, the path itself is cut instead, and the size test keeps
    // substr from throwing.
    if (pageDir.size() < indexDir.size()) {
        result = path.size() > indexDir.size() ? path.substr(indexDir.size()) : std::string();
    } else {
        // The page directory C:\site\pages under C:\site leaves \pages; with lolaKS.jpg the result
        // is pages/lolaKS.jpg, once the separators are turned and the leading one is removed.
        result = pageDir.substr(indexDir.size());
        if (!endsInSeparator(result))
            result += '\\';
        result += fileNamePart(path);
    }
    result = withSlashes(result);
    if (!result.empty() && result.front() == '/')
        result.erase(0, 1);
    return result;
}

} // namespace kestrim
