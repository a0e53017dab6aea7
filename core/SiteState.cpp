#include "core/SiteState.h"

#include "platform/PathCompare.h"

namespace kestrim {
namespace {

std::string resourceKey(std::string_view path, std::string_view page) {
    std::string key = platform::pathKey(path);
    key += '\n';
    key += platform::pathKey(page);
    return key;
}

} // namespace

void SiteState::appendResource(std::string path, std::string reference, std::string kind) {
    resourceKeys_.insert(resourceKey(path, currentPage));
    resourceTable.append(ResourceEntry{std::move(path), std::move(reference), false, currentPage, std::move(kind)});
}

bool SiteState::appendResourceIfNew(std::string path, std::string_view page, std::string_view reference,
                                    std::string_view kind) {
    std::string key = resourceKey(path, page);
    if (resourceKeys_.count(key) > 0)
        return false;
    if (page != currentPage)
        key = resourceKey(path, currentPage);
    resourceKeys_.insert(std::move(key));
    resourceTable.append(
        ResourceEntry{std::move(path), std::string(reference), false, currentPage, std::string(kind)});
    return true;
}

bool SiteState::hasResource(std::string_view path, std::string_view page) const {
    return resourceKeys_.count(resourceKey(path, page)) > 0;
}

void SiteState::appendPage(std::string path) {
    pageKeys_.insert(platform::pathKey(path));
    pageList.append(std::move(path));
}

bool SiteState::hasPage(std::string_view path) const { return pageKeys_.count(platform::pathKey(path)) > 0; }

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
