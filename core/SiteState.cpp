/*
 * Keeps a site's rows and page list free of unwanted repeats by turning paths into numbers.
 * Resource paths have one numbering; pages have another, shared by the rows and the page list. A
 * row is known by its pair of numbers in resourceKeys_, and its texts are shared by path number.
 * Clearing must keep these tables in step, as a number means nothing once its index is emptied.
 */
#include "core/SiteState.h"

#include "platform/PathCompare.h"

#include <algorithm>

namespace kestrim {

// The view points into keyBuffer_, which the next call overwrites, so each key must be used up
// before another is asked for.
std::string_view SiteState::pathKey(std::string_view path) const {
    keyBuffer_.clear();
    platform::appendPathKey(keyBuffer_, path);
    return keyBuffer_;
}

std::uint32_t SiteState::rowPageNumber(std::string_view page) {
    // Rows of one page in succession skip the key and the lookup. The test for empty keeps an
    // empty page name from matching the unset numberedPage_ and taking a stale number.
    if (numberedPage_.empty() || numberedPage_ != page) {
        bool added = false;
        numberedPageNumber_ = static_cast<std::uint32_t>(pageKeys_.numberOf(pathKey(page), added));
        numberedPage_ = std::string(page);
    }
    return numberedPageNumber_;
}

std::uint32_t SiteState::resourcePathNumber(std::string_view path) {
    bool added = false;
    return static_cast<std::uint32_t>(resourcePaths_.numberOf(pathKey(path), added));
}

SharedText SiteState::sharedByNumber(std::vector<SharedText>& byNumber, std::uint32_t pathNumber,
                                     std::string_view text) {
    if (pathNumber >= byNumber.size())
        byNumber.resize(pathNumber + 1);
    SharedText& kept = byNumber[pathNumber];
    // A differing text replaces the kept one for later rows only; earlier rows go on holding
    // theirs.
    if (kept.empty() || kept != text)
        kept = SharedText(std::string(text));
    return kept;
}

void SiteState::appendResource(std::string path, std::string reference, ResourceKind kind) {
    const std::uint32_t pathNumber = resourcePathNumber(path);
    // This comes before the append because rowPageNumber also sets numberedPage_, which the entry
    // takes as its page. The result is ignored: the row is added even when the pair is known.
    resourceKeys_.insert(pathNumber, rowPageNumber(currentPage));
    resourceTable.append(ResourceEntry{sharedByNumber(rowPaths_, pathNumber, path),
                                       sharedByNumber(rowReferences_, pathNumber, reference), numberedPage_,
                                       pathNumber, kind});
}

bool SiteState::appendResourceIfNew(std::string_view path, std::string_view page, std::string_view reference,
                                    ResourceKind kind) {
    // For the current page the insert below is both test and addition, which saves a separate
    // lookup.
    const bool forCurrentPage = page == currentPage;
    if (!forCurrentPage && hasResource(path, page))
        return false;
    const std::uint32_t pathNumber = resourcePathNumber(path);
    // Asked about another page, the row is added whether or not the current page holds it.
    if (!resourceKeys_.insert(pathNumber, rowPageNumber(currentPage)) && forCurrentPage)
        return false;
    resourceTable.append(ResourceEntry{sharedByNumber(rowPaths_, pathNumber, path),
                                       sharedByNumber(rowReferences_, pathNumber, reference), numberedPage_,
                                       pathNumber, kind});
    return true;
}

bool SiteState::hasResource(std::string_view path, std::string_view page) const {
    const std::size_t pathNumber = resourcePaths_.find(pathKey(path));
    // Tested before the cast, since npos cut to 32 bits would be the value RowKeys keeps for no
    // page.
    if (pathNumber == KeyIndex::npos)
        return false;
    const std::size_t pageNumber = pageKeys_.find(pathKey(page));
    return pageNumber != KeyIndex::npos &&
           resourceKeys_.contains(static_cast<std::uint32_t>(pathNumber), static_cast<std::uint32_t>(pageNumber));
}

bool SiteState::listPage(std::string_view path) {
    bool added = false;
    const std::size_t number = pageKeys_.numberOf(pathKey(path), added);
    if (number >= listedPages_.size())
        listedPages_.resize(number + 1);
    // `added` cannot answer this, as a page may have been numbered for its rows without being
    // listed.
    if (listedPages_[number])
        return false;
    listedPages_[number] = true;
    return true;
}

void SiteState::appendPage(std::string path) {
    listPage(path);
    pageList.append(std::move(path));
}

bool SiteState::appendPageIfNew(std::string path) {
    if (!listPage(path))
        return false;
    pageList.append(std::move(path));
    return true;
}

bool SiteState::hasPage(std::string_view path) const {
    const std::size_t number = pageKeys_.find(pathKey(path));
    // npos is beyond any size, so an unknown page fails the first test.
    return number < listedPages_.size() && listedPages_[number];
}

void SiteState::addOutsideImage(const std::string& path) {
    for (const std::string& known : outsideImages)
        if (platform::pathsEqual(known, path))
            return;
    outsideImages.append(path);
}

void SiteState::forgetPageKeysIfUnused() {
    if (resourceTable.entryCount() == 0 && pageList.entryCount() == 0) {
        pageKeys_.clear();
        listedPages_.clear();
        resourceKeys_.clear(); // their page numbers are gone with the keys
        numberedPage_ = SharedText(); // its number is gone with the keys
    }
}

void SiteState::clearResources() {
    resourceTable.clear();
    resourcePaths_.clear();
    rowPaths_.clear();
    rowReferences_.clear();
    // Path numbers start again from 0, so an old pair would make a new path seem already present.
    resourceKeys_.clear();
    forgetPageKeysIfUnused();
}

void SiteState::clearPages() {
    pageList.clear();
    // The flags are lowered but not removed, as rows still in the table keep the page numbers in
    // use.
    std::fill(listedPages_.begin(), listedPages_.end(), false);
    forgetPageKeysIfUnused();
    pagesRead.clear();
    scannedFiles.clear();
}

} // namespace kestrim
