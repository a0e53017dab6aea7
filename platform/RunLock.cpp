#include "platform/RunLock.h"

#include "platform/HostPath.h"
#include "platform/MemoryWrites.h"

#ifdef _WIN32
#error "The run lock is not written for Windows yet (LockFileEx)"
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kestrim::platform {
namespace {

// A dry run makes no lock file of its own; it only learns whether a run holds the lock now.
bool heldByAnother(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

} // namespace

RunLock::Outcome RunLock::take(std::string_view systemDirectory, std::unique_ptr<RunLock>& lock) {
    std::string path = toHostPath(systemDirectory);
    if (path.empty())
        return Outcome::Unavailable;
    if (path.back() != '/')
        path += '/';
    path += runLockName;
    if (memory::active())
        return heldByAnother(path) ? Outcome::Busy : Outcome::Unavailable;
    // The holder deletes the file before it lets go: a lock won on a file that has meanwhile left
    // its name locks nothing, so try again on the file that holds the name now.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0)
            return (errno == EACCES || errno == EROFS || errno == EPERM) ? Outcome::Unavailable : Outcome::Busy;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool busy = errno == EWOULDBLOCK;
            ::close(fd);
            return busy ? Outcome::Busy : Outcome::Unavailable;
        }
        struct stat held {}, named {};
        if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            lock.reset(new RunLock(fd, path));
            return Outcome::Taken;
        }
        ::close(fd);
    }
    return Outcome::Busy;
}

RunLock::~RunLock() {
    ::unlink(hostPath_.c_str());
    ::close(descriptor_);
}

} // namespace kestrim::platform
