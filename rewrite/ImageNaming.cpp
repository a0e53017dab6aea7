/*
 * Decides what a converted picture is called, which directory receives it and how a page links to
 * it. convertedImageName forms the plain name, and convertedImageTarget puts it into the directory
 * found by imageDestinationDir, numbering it when the name is taken. isEarlierRunFile undoes the
 * same naming to recognise earlier output, so a change to the suffixes, the "-gif" mark or the
 * numbering has to be made on both sides. newImageName and indexRelativeName both write
 * lblsavename's tag, so the later call's text is the one that stays.
 */
#include "rewrite/ImageNaming.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "imaging/JpegCodec.h"
#include "platform/FileSystem.h"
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

// Splits at backslashes and resolves "." and ".." on the text alone: C:\site\a\..\img gives C:,
// site, img. Empty parts, as from a doubled or trailing backslash, drop out, so directories
// written either way compare alike in imageLinkDir.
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
    const std::size_t slash = path.rfind('\\');
    const std::size_t nameStart = slash == npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    // A dot counts only inside the file name: in C:\my.site\logo the last dot belongs to the
    // directory, so the name has no extension.
    const bool hasExtension = dot != npos && dot >= nameStart;
    const std::size_t baseEnd = hasExtension ? dot : path.size();
    return ImageName{slash == npos ? std::string() : path.substr(0, slash), path.substr(nameStart, baseEnd - nameStart),
                     path.substr(0, baseEnd), hasExtension ? path.substr(dot + 1) : std::string()};
}

// A numbered name's stem without its "-<number>" (photoKS-2 gives photoKS), as
// convertedImageTarget writes the numbers; nullopt for any other stem.
std::optional<std::string> unnumberedStem(const std::string& stem) {
    const std::size_t dash = stem.rfind('-');
    // The number must look as convertedImageTarget writes it: no leading zero, and no more digits
    // than maxNumberedImageNames has. With 99 that means two, so photoKS-2024 is not a numbered
    // name. Testing for a final dash first keeps the read of stem[dash + 1] in range.
    if (dash == npos || dash + 1 == stem.size() || stem[dash + 1] == '0' ||
        stem.size() - dash - 1 > std::to_string(maxNumberedImageNames).size())
        return std::nullopt;
    for (std::size_t i = dash + 1; i < stem.size(); ++i)
        if (stem[i] < '0' || stem[i] > '9')
            return std::nullopt;
    return stem.substr(0, dash);
}

// The name may hold the converted file: nothing is there, or a converted file of this program is.
bool mayHoldConversion(const std::string& path) {
    return !existsByListing(path) || isOwnConvertedFile(path);
}

} // namespace

std::string newImageName(SiteWindow& window, const std::string& replaceOption, const std::string& path) {
    std::string result = convertedImageName(replaceOption, path);
    window.lblsavename.tag = result;
    return result;
}

std::string convertedImageName(const std::string& replaceOption, const std::string& path) {
    const ImageName name = splitImageName(path);
    const std::string suffix = equalsNoCase(replaceOption, "replace") ? "KS" : "LS";
    // Anything but a GIF keeps its extension, so photo.jpeg becomes photoKS.jpeg; only a GIF
    // changes to .jpg.
    if (!equalsNoCase(name.extension, "gif"))
        return name.base + suffix + (name.extension.empty() ? "" : "." + name.extension);
    // The JPEG of the same stem would get the same new names, and each page would show the
    // picture converted last.
    if (platform::holdsFileNamedLike(name.directory, name.stem + ".jpg"))
        return name.base + "-" + name.extension + suffix + ".jpg";
    return name.base + suffix + ".jpg";
}

bool isOwnConvertedFile(const std::string& path) {
    const platform::RegularFile file(path);
    if (!file.isOpen())
        return false;
    constexpr std::size_t headBytes = 4096; // the stamp follows the first marker
    const auto head = file.readAt(0, headBytes);
    // A file that cannot be opened or read counts as not this program's own, so
    // convertedImageTarget moves on to another name instead of reusing that one.
    return head && imaging::carriesKestrimStamp(*head);
}

std::optional<std::string> convertedImageTarget(const std::string& replaceOption, const std::string& original,
                                                const std::string& dir) {
    const ImageName name = splitImageName(convertedImageName(replaceOption, original));
    const std::string extension = name.extension.empty() ? std::string() : "." + name.extension;
    const std::string originalDir = parentDirectory(original);
    // Zero stands for the plain name, which is tried first; the numbers follow in rising order, so
    // repeated runs settle on the same name while the files stay the same.
    for (int n = 0; n <= maxNumberedImageNames; ++n) {
        const std::string file =
            n == 0 ? name.stem + extension : name.stem + "-" + std::to_string(n) + extension;
        const std::string target = joinPath(dir, file);
        // When the output goes beside the original, both tests would look at the same file, so the
        // second is skipped. Otherwise a user's photoKS.jpg beside the original pushes the
        // converted file in the other directory to photoKS-1.jpg.
        if (mayHoldConversion(target) &&
            (sameFile(originalDir, dir) || mayHoldConversion(joinPath(originalDir, file))))
            return target;
    }
    return std::nullopt;
}

bool isEarlierRunFile(const std::string& path) {
    const ImageName name = splitImageName(path);
    const bool jpeg = equalsNoCase(name.extension, "jpg") || equalsNoCase(name.extension, "jpeg") ||
                      equalsNoCase(name.extension, "jpe");
    if (!jpeg)
        return false;
    const std::optional<std::string> unnumbered = unnumberedStem(name.stem);
    if (unnumbered && !isOwnConvertedFile(path))
        return false;
    const std::string& namedStem = unnumbered ? *unnumbered : name.stem;
    const auto beside = [&](const std::string& file) { return platform::holdsFileNamedLike(name.directory, file); };
    for (const std::string_view suffix : {"KS", "LS"}) {
        // Something must remain before the suffix: a file called just KS.jpg has no original to
        // look for.
        if (namedStem.size() <= suffix.size() || !endsWithNoCase(namedStem, suffix))
            continue;
        const std::string stem = namedStem.substr(0, namedStem.size() - suffix.size());
        if (beside(stem + "." + name.extension))
            return true;
        // convertedImageName gives a GIF's conversion the extension jpg and no other, so a .jpeg
        // or .jpe file cannot have come from a GIF.
        if (!equalsNoCase(name.extension, "jpg"))
            continue;
        if (beside(stem + ".gif"))
            return true;
        constexpr std::string_view gifMark = "-gif";
        // For lola-gifLS.jpg the stem is lola-gif by now; taking off the mark as well leads to
        // lola.gif.
        if (stem.size() > gifMark.size() && endsWithNoCase(stem, gifMark) &&
            beside(stem.substr(0, stem.size() - gifMark.size()) + ".gif"))
            return true;
    }
    return false;
}

void showFilepathError(SiteWindow& window, const std::string& path) {
    window.desktop.messageBox("The image " + fileNamePart(path) +
                                  " is not in a subdirectory of the current HTML directory."
                                  "  Kestrim cannot bust this image.  You may wish to alter the location of this "
                                  "image and rebust this project,"
                                  " or compress this image manually with a third party graphics product.",
                              "Kestrim Filepath Error");
}

// An empty result means that the user has already been shown the message, so a caller needs to
// test for it but not report it again.
std::string saveTreePath(SiteWindow& window, const std::string& path) {
    auto target = mirroredPath(window.site.saveDir, window.site.indexDir, path);
    if (!target) {
        showFilepathError(window, path);
        return {};
    }
    return *target;
}

std::string drivePathImageDir(const SiteWindow& window, const OutputPlacement& placement, const ResourceEntry& entry) {
    auto target = mirroredPath(placement.saveDirText, window.site.indexDir, entry.path);
    if (!target)
        return {};
    return parentDirectory(*target) + "\\";
}

std::optional<std::string> imageDestinationDir(SiteWindow& window, const OutputPlacement& placement,
                                               const ResourceEntry& entry, bool showMessage) {
    if (entry.empty())
        return std::nullopt;
    const std::string& path = entry.path;
    std::optional<std::string> dir;
    switch (placement.mode) {
    case PlacementMode::DrivePath:
        // drivePathImageDir returns "" for an outside image, and that has to be ruled out before
        // the closing backslash is cut off, because size() - 1 would wrap around on an empty
        // string.
        if (std::string d = drivePathImageDir(window, placement, entry); !d.empty())
            dir = d.substr(0, d.size() - 1);
        break;
    case PlacementMode::Overwrite:
        // relativeBelow serves only as a test here: the image stays in its own directory, but one
        // outside the index directory is refused as in the other modes.
        if (relativeBelow(window.site.indexDir, path))
            dir = parentDirectory(path);
        break;
    case PlacementMode::SaveTree:
        if (auto target = mirroredPath(placement.saveDir, window.site.indexDir, path))
            dir = parentDirectory(*target);
        break;
    case PlacementMode::None:
        return std::nullopt;
    }
    // PlacementMode::None has returned by now, so the message appears only for an image that could
    // not be placed.
    if (!dir && showMessage)
        showFilepathError(window, path);
    return dir;
}

std::string imageLinkDir(const ResourceEntry& entry) {
    const auto image = components(directoryPart(entry.path));
    const auto page = components(directoryPart(entry.page));
    // Whole components are compared, so site and site2 share nothing. For a page in C:\site\a and
    // an image in C:\site\img the common part is C:, site; one "../" leaves a, and the link
    // becomes "../img/".
    std::size_t common = 0;
    while (common < image.size() && common < page.size() && platform::pathsEqual(image[common], page[common]))
        ++common;
    std::string link;
    for (std::size_t i = common; i < page.size(); ++i)
        link += "../";
    for (std::size_t i = common; i < image.size(); ++i)
        link += image[i] + "/";
    return link;
}

std::string convertedImageLink(const ResourceEntry& entry, const std::string& convertedFile) {
    const std::string link = imageLinkDir(entry) + fileNamePart(convertedFile);
    return scan::namedWithEscapes(entry) ? scan::percentEncoded(link) : link;
}

std::string indexRelativeName(SiteWindow& window, const ResourceEntry& entry, const std::string& path) {
    const std::string& indexDir = window.site.indexDir;
    const std::string pageDir = directoryPart(entry.page);
    std::string result;
    // This test keeps substr from starting beyond the end of pageDir, which would throw. The other
    // branch uses only the file name of path: with the index directory C:\site, a page in
    // C:\site\a and logoKS.jpg, it builds \a\logoKS.jpg, which ends as a/logoKS.jpg.
    if (pageDir.size() < indexDir.size()) {
        result = path.size() > indexDir.size() ? path.substr(indexDir.size()) : std::string();
    } else {
        result = pageDir.substr(indexDir.size());
        if (!endsInSeparator(result))
            result += '\\';
        result += fileNamePart(path);
    }
    result = withSlashes(result);
    // Cutting off the index directory can leave its separator in front; without this step the name
    // would look like one from the root.
    if (!result.empty() && result.front() == '/')
        result.erase(0, 1);
    window.lblsavename.tag = result;
    return result;
}

} // namespace kestrim
