#include "platform/FolderHandles.h"

#include <fcntl.h>
#include <unistd.h>

namespace kestrim::platform {
namespace {

thread_local FolderHandles* current = nullptr;

// A site keeps its pages in a handful of folders; past this many the handles are let go and
// taken again as needed, so that a site of many folders never holds many open.
constexpr std::size_t folderLimit = 64;

} // namespace

FolderHandles::FolderHandles() : outer_(current) { current = this; }

FolderHandles::~FolderHandles() {
    closeAll();
    current = outer_;
}

FolderHandles* FolderHandles::active() { return current; }

void FolderHandles::closeAll() {
    for (const auto& [folder, handle] : folders_)
        ::close(handle);
    folders_.clear();
}

int FolderHandles::open(const std::string& hostPath, int flags) {
#if defined(O_PATH)
    const std::size_t slash = hostPath.rfind('/');
    // A name without a folder, or one that ends in a separator, is opened as it stands.
    if (slash == std::string::npos || slash + 1 == hostPath.size())
        return ::open(hostPath.c_str(), flags);
    const std::string folder = slash == 0 ? std::string("/") : hostPath.substr(0, slash);
    auto found = folders_.find(folder);
    if (found == folders_.end()) {
        const int handle = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (handle < 0) // no such folder (yet): the whole path gives the answer and its error
            return ::open(hostPath.c_str(), flags);
        if (folders_.size() >= folderLimit)
            closeAll();
        found = folders_.emplace(folder, handle).first;
    }
    return ::openat(found->second, hostPath.c_str() + slash + 1, flags);
#else
    return ::open(hostPath.c_str(), flags);
#endif
}

} // namespace kestrim::platform
