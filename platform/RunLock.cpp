#include "platform/RunLock.h"

#include "platform/HostPath.h"
#include "platform/WriteLeftovers.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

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

// "/a/b/" for "/a/b" and "/a/b/": a prefix of the paths below the folder alone.
std::string asFolder(std::string path) {
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

// The folder as the system reaches it, every link followed; "" when it cannot be.
std::string realFolder(const std::string& path) {
    char buffer[PATH_MAX];
    return ::realpath(path.c_str(), buffer) ? asFolder(buffer) : std::string();
}

// A lock this process holds, and the folder it holds, as written and as the system reaches it.
struct Held {
    const RunLock* lock;
    int descriptor;
    std::string folder;
    std::string realFolder;
};

std::mutex heldGuard;
std::vector<Held> held;

// One line of a killed run's record: a path below the folder made of plain names, the last a
// temporary name. The file goes only when it is a regular file and its own folder, followed as the
// system does, still lies below the locked folder (a folder replaced by a link since then does not
// take the removal elsewhere).
void removeRecordedFile(const std::string& folder, std::string_view line) {
    if (line.empty() || line.front() == '/')
        return;
    std::size_t from = 0;
    for (std::size_t to; (to = line.find('/', from)) != std::string_view::npos; from = to + 1) {
        const std::string_view part = line.substr(from, to - from);
        if (part.empty() || part == "." || part == "..")
            return;
    }
    if (!isWriteLeftover(line.substr(from)))
        return;
    const std::string path = folder + std::string(line);
    const std::string inside = realFolder(path.substr(0, folder.size() + from));
    struct stat info {};
    if (!inside.empty() && inside.starts_with(folder) && ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        ::unlink(path.c_str());
}

// Removes what the record left in the lock file names, then empties the record for this run.
void removeRecordedFiles(int fd, const std::string& folder) {
    std::string line;
    char buffer[1 << 16];
    off_t at = 0;
    bool longLine = false; // a line longer than any path is no record of this program's
    for (ssize_t got; (got = ::pread(fd, buffer, sizeof buffer, at)) > 0; at += got) {
        for (ssize_t i = 0; i < got; ++i) {
            if (buffer[i] != '\n') {
                longLine = longLine || line.size() >= PATH_MAX;
                if (!longLine)
                    line += buffer[i];
                continue;
            }
            if (!longLine && !folder.empty())
                removeRecordedFile(folder, line);
            line.clear();
            longLine = false;
        }
    }
    if (::ftruncate(fd, 0) == 0)
        ::lseek(fd, 0, SEEK_SET);
}

} // namespace

RunLock::Outcome RunLock::take(std::string_view systemDirectory, std::unique_ptr<RunLock>& lock) {
    std::string folder = toHostPath(systemDirectory);
    if (folder.empty())
        return Outcome::Unavailable;
    folder = asFolder(std::move(folder));
    const std::string path = folder + runLockName;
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
        struct stat lockFile {}, named {};
        if (::fstat(fd, &lockFile) == 0 && ::lstat(path.c_str(), &named) == 0 && lockFile.st_dev == named.st_dev &&
            lockFile.st_ino == named.st_ino) {
            const std::string real = realFolder(folder);
            removeRecordedFiles(fd, real);
            lock.reset(new RunLock(fd, path));
            const std::lock_guard guard(heldGuard);
            held.push_back(Held{lock.get(), fd, folder, real});
            return Outcome::Taken;
        }
        ::close(fd);
    }
    return Outcome::Busy;
}

bool RunLock::heldByAnother(std::string_view systemDirectory) {
    const std::string folder = toHostPath(systemDirectory);
    if (folder.empty())
        return false;
    const std::string path = asFolder(folder) + runLockName;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool busy = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return busy;
}

void RunLock::noteTemporary(std::string_view hostPath) {
    const std::string path = std::filesystem::path(hostPath).lexically_normal().string();
    const std::lock_guard guard(heldGuard);
    for (const Held& h : held) {
        // Every lock above the file keeps it: the next run of the site takes it away whichever
        // save directory that run writes into.
        const std::string* folder = &h.folder;
        if (!path.starts_with(*folder))
            folder = &h.realFolder;
        if (folder->empty() || !path.starts_with(*folder))
            continue;
        const std::string line = path.substr(folder->size()) + '\n';
        for (std::size_t done = 0; done < line.size();) {
            const ssize_t wrote = ::write(h.descriptor, line.data() + done, line.size() - done);
            if (wrote <= 0)
                break;
            done += static_cast<std::size_t>(wrote);
        }
    }
}

RunLock::~RunLock() {
    {
        const std::lock_guard guard(heldGuard);
        held.erase(std::remove_if(held.begin(), held.end(), [this](const Held& h) { return h.lock == this; }),
                   held.end());
    }
    ::unlink(hostPath_.c_str());
    ::close(descriptor_);
}

} // namespace kestrim::platform
