#include "platform/FolderHandles.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace kestrim::platform {
namespace {

thread_local FolderHandles* current = nullptr;

// How many folder handles one pass may hold: a quarter of the handles the process may have open,
// so that the rest of the program always keeps the larger part, and never more than 1024. Past it
// the handles are let go and taken again as needed.
std::size_t folderLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 1024;
    return std::clamp<std::size_t>(static_cast<std::size_t>(limit.rlim_cur / 4), 1, 1024);
}

} // namespace

FolderHandles::FolderHandles() : limit_(folderLimit()), outer_(current) { current = this; }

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
    const std::string_view folder = slash == 0 ? std::string_view("/") : std::string_view(hostPath).substr(0, slash);
    auto found = folders_.find(folder);
    if (found == folders_.end()) {
        const std::string folderPath(folder);
        const int handle = ::open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (handle < 0) // no such folder (yet): the whole path gives the answer and its error
            return ::open(hostPath.c_str(), flags);
        if (folders_.size() >= limit_)
            closeAll();
        found = folders_.emplace(folderPath, handle).first;
    }
    return ::openat(found->second, hostPath.c_str() + slash + 1, flags);
#else
    return ::open(hostPath.c_str(), flags);
#endif
}

} // namespace kestrim::platform
