#include "core/SiteState.h"

#include "platform/PathCompare.h"

namespace kestrim {

std::string_view SiteState::resourceKey(std::string_view path, std::string_view page) const {
    keyBuffer_.clear();
    platform::appendPathKey(keyBuffer_, path);
    keyBuffer_ += '\n';
    platform::appendPathKey(keyBuffer_, page);
    return keyBuffer_;
}

std::string_view SiteState::pageKey(std::string_view path) const {
    keyBuffer_.clear();
    platform::appendPathKey(keyBuffer_, path);
    return keyBuffer_;
}

void SiteState::appendResource(std::string path, std::string reference, std::string kind) {
    resourceKeys_.insert(resourceKey(path, currentPage));
    resourceTable.append(ResourceEntry{std::move(path), std::move(reference), false, currentPage, std::move(kind)});
}

bool SiteState::appendResourceIfNew(std::string path, std::string_view page, std::string_view reference,
                                    std::string_view kind) {
    if (page == currentPage) {
        if (!resourceKeys_.insert(resourceKey(path, page)))
            return false;
    } else {
        if (resourceKeys_.contains(resourceKey(path, page)))
            return false;
        resourceKeys_.insert(resourceKey(path, currentPage));
    }
    resourceTable.append(
        ResourceEntry{std::move(path), std::string(reference), false, currentPage, std::string(kind)});
    return true;
}

bool SiteState::hasResource(std::string_view path, std::string_view page) const {
    return resourceKeys_.contains(resourceKey(path, page));
}

void SiteState::appendPage(std::string path) {
    pageKeys_.insert(pageKey(path));
    pageList.append(std::move(path));
}

bool SiteState::appendPageIfNew(std::string path) {
    if (!pageKeys_.insert(pageKey(path)))
        return false;
    pageList.append(std::move(path));
    return true;
}

bool SiteState::hasPage(std::string_view path) const { return pageKeys_.contains(pageKey(path)); }

void SiteState::clearResources() {
    resourceTable.clear();
    resourceKeys_.clear();
}

void SiteState::clearPages() {
    pageList.clear();
    pageKeys_.clear();
    pagesRead.clear();
}

} // namespace kestrim
