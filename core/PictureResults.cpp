/*
 * Puts the pass-over reasons into words and keeps one record per picture. Records lie in a vector
 * in order of arrival, and a map leads from a path's key to its position there. The recording
 * calls go through row(), which makes a missing record, while find() only looks.
 */
#include "core/PictureResults.h"

#include "platform/PathCompare.h"

namespace kestrim {

std::string_view passOverText(PassOverReason reason) {
    switch (reason) {
    case PassOverReason::Transparent:
        return "transparent";
    case PassOverReason::Animated:
        return "animated";
    case PassOverReason::Larger:
        return "larger";
    case PassOverReason::NotVisiblyEqual:
        return "not visibly equal";
    case PassOverReason::OutsideSite:
        return "outside the site";
    case PassOverReason::Unreadable:
        return "could not be read";
    case PassOverReason::NotAPicture:
        return "not a picture";
    case PassOverReason::EarlierRun:
        return "made by an earlier run";
    case PassOverReason::ImageMap:
        return "image map";
    }
    return "";
}

void PictureResults::clear() {
    rows_.clear();
    index_.clear();
}

void PictureResults::converted(const std::string& path, const std::string& newFile, PassKind pass) {
    PictureResult& result = row(path);
    (pass == PassKind::Replace ? result.replacement : result.lowsrc) = newFile;
}

void PictureResults::offered(const std::string& path, const std::string& webp, const std::string& avif) {
    PictureResult& result = row(path);
    result.webp = webp;
    result.avif = avif;
}

// The pointer holds until the next new picture or clear(), as a growing vector moves its records.
const PictureResult* PictureResults::find(const std::string& path) const {
    const auto it = index_.find(platform::pathKey(path));
    return it == index_.end() ? nullptr : &rows_[it->second];
}

// The position is taken before the record is added, so the third picture gets 2. An existing key
// keeps its position, and the record keeps the path as first spelled.
PictureResult& PictureResults::row(const std::string& path) {
    const auto [it, added] = index_.emplace(platform::pathKey(path), rows_.size());
    if (added)
        rows_.push_back(PictureResult{path, {}, {}, std::nullopt, {}, {}});
    return rows_[it->second];
}

} // namespace kestrim
