#include "platform/DiskFiles.h"

#include "platform/AsciiText.h"
#include "platform/HostPath.h"
#include "platform/HostSystem.h"
#include "platform/WriteLeftovers.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#ifndef _WIN32
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace kestrim::platform {
namespace {

fs::path hostPath(std::string_view systemPath) {
    return fs::path(toHostPath(systemPath));
}

bool hasWildcard(std::string_view s) {
    return s.find_first_of("*?") != std::string_view::npos;
}

bool directoryExists(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir.empty() ? fs::path(".") : dir, ec);
}

// A temporary file beside the target that this call makes: never a name that is there already,
// never through a link, noted in the run's record first. Open for writing; closed with the object.
class Temporary {
  public:
    explicit Temporary(const fs::path& target) {
        const std::string folder =
            target.parent_path().empty() ? std::string(".") : target.parent_path().string();
        for (int attempt = 0; attempt < 8 && fd_ < 0; ++attempt) {
            path_ = temporaryNameIn(folder);
            std::error_code ec;
            RunLock::noteTemporary(fs::absolute(path_, ec).string());
            fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd_ < 0 && errno != EEXIST)
                break;
        }
    }
    ~Temporary() {
        if (fd_ >= 0)
            ::close(fd_);
        if (!kept_)
            ::unlink(path_.c_str());
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    bool write(std::string_view bytes) {
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t wrote = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (wrote < 0 && errno == EINTR)
                continue;
            if (wrote <= 0)
                return false;
            done += static_cast<std::size_t>(wrote);
        }
        return true;
    }
    void setPermissions(fs::perms perms) { ::fchmod(fd_, static_cast<mode_t>(perms & fs::perms::mask)); }
    // Closes the file and renames it to the target, which a link there does not redirect.
    bool moveTo(const fs::path& target) {
        const bool closed = ::close(fd_) == 0;
        fd_ = -1;
        kept_ = closed && ::rename(path_.c_str(), target.c_str()) == 0;
        return kept_;
    }
    void setModified(std::int64_t ns) {
        const struct timespec times[2] = {{0, UTIME_OMIT}, {ns / 1000000000, ns % 1000000000}};
        ::futimens(fd_, times);
    }

  private:
    std::string path_;
    int fd_ = -1;
    bool kept_ = false;
};

// Copies the open file into a new file at `target` in pieces, so a large file is never held whole.
// A piece is no larger than what the open found left to read (and at least a little, for a file
// that grew since), so a small file takes no megabyte of room.
bool copyContent(const RegularFile& in, Temporary& out) {
    constexpr std::uint64_t pieceBytes = 1 << 20, leastPieceBytes = 1 << 16;
    std::string piece;
    for (std::uint64_t at = 0;;) {
        const std::uint64_t left = in.size() > at ? in.size() - at : 0;
        const auto wanted = static_cast<std::size_t>(std::clamp(left, leastPieceBytes, pieceBytes));
        if (!in.readAtInto(at, wanted, piece) || !out.write(piece))
            return false;
        if (piece.size() < wanted)
            return true;
        at += piece.size();
    }
}

} // namespace

std::optional<std::uint64_t> hostFileLength(const std::string& host) {
    struct stat info {};
    if (host.empty() || ::stat(host.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
}

bool wildcardMatch(std::string_view pattern, std::string_view name) {
    std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || lowerAscii(pattern[p]) == lowerAscii(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

RegularFile DiskFiles::open(std::string_view path) const {
    return RegularFile(path);
}

std::optional<std::uint64_t> DiskFiles::length(std::string_view path) const {
    return path.empty() ? std::nullopt : hostFileLength(toHostPath(path));
}

bool DiskFiles::isDirectory(std::string_view path) const {
    return !path.empty() && directoryExists(hostPath(path));
}

bool DiskFiles::listingFindsName(std::string_view path) const {
    if (path.empty())
        return false;
    std::error_code ec;
    const std::string host = toHostPath(path);
    if (host.back() == '/')
        return directoryExists(host);
    const fs::path p(host);
    const std::string leaf = p.filename().string();
    if (!hasWildcard(leaf))
        return fs::exists(p, ec);
    const fs::path dir = p.parent_path().empty() ? fs::path(".") : p.parent_path();
    if (hasWildcard(dir.string()))
        return false;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (wildcardMatch(leaf, it->path().filename().string()))
            return true;
    }
    return false;
}

bool DiskFiles::holdsFileNamedLike(std::string_view directory, std::string_view name) const {
    if (directory.empty() || name.empty())
        return false;
    std::error_code ec;
    for (fs::directory_iterator it(hostPath(directory), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (equalsNoCase(it->path().filename().string(), name) && it->is_regular_file(typeError))
            return true;
    }
    return false;
}

namespace {

// Where a write of `target` lands: the target itself, or, when it is a link, the file the link
// leads to if that lies in the link's own folder or below it (a page kept under two names, so that
// both keep showing the same page). nullopt for a link that leads elsewhere: the write would
// replace a file the run was never given.
std::optional<fs::path> writePlace(std::string_view path, const fs::path& target) {
    std::error_code ec;
    if (!fs::is_symlink(target, ec))
        return target;
    const auto resolved = resolvedPath(path);
    const auto folder = resolvedPath(toSystemPath(target.parent_path().string()));
    if (!resolved || !folder)
        return std::nullopt;
    const fs::path place = hostPath(*resolved), within = hostPath(*folder);
    const auto rest = std::mismatch(within.begin(), within.end(), place.begin(), place.end());
    if (rest.first != within.end() || rest.second == place.end())
        return std::nullopt;
    return place;
}

} // namespace

std::optional<std::string> writePlaceOf(std::string_view path) {
    if (path.empty())
        return std::nullopt;
    const auto place = writePlace(path, hostPath(path));
    return place ? std::optional(place->string()) : std::nullopt;
}

// One look at the target tells all that a write needs of what is there now: a link (followed as
// writePlace says), a directory (never written over), or the file whose permissions the new one
// keeps. A converted picture is written where nothing is yet, so one call is all it costs.
bool DiskFiles::writeAtomic(std::string_view path, std::string_view bytes) {
    if (path.empty())
        return false;
    fs::path target = hostPath(path);
    struct stat there {};
    bool found = ::lstat(target.c_str(), &there) == 0;
    if (found && S_ISLNK(there.st_mode)) {
        const auto place = writePlace(path, target);
        if (!place)
            return false;
        target = *place;
        found = ::stat(target.c_str(), &there) == 0;
    }
    if (found && S_ISDIR(there.st_mode))
        return false;
    Temporary temp(target);
    if (!temp.isOpen() || !temp.write(bytes))
        return false;
    if (found)
        temp.setPermissions(static_cast<fs::perms>(there.st_mode) & fs::perms::mask);
    return temp.moveTo(target);
}

bool DiskFiles::copy(std::string_view source, std::string_view target) {
    if (source.empty() || target.empty())
        return false;
    const RegularFile in(source);
    if (!in.isOpen())
        return false;
    std::error_code ec;
    const fs::path from = hostPath(source), to = hostPath(target);
    if (fs::exists(to, ec) && fs::equivalent(from, to, ec))
        return true;
    Temporary temp(to);
    if (!temp.isOpen() || !copyContent(in, temp))
        return false;
    temp.setModified(in.modifiedNs());
    return temp.moveTo(to);
}

bool DiskFiles::remove(std::string_view path) {
    std::error_code ec;
    const fs::path p = hostPath(path);
    if (path.empty() || directoryExists(p))
        return false;
    return fs::remove(p, ec) && !ec;
}

bool DiskFiles::makeDirectory(std::string_view path) {
    std::error_code ec;
    return !path.empty() && fs::create_directory(hostPath(path), ec) && !ec;
}

RunLock::Outcome DiskFiles::lock(std::string_view directory, std::unique_ptr<RunLock>& lock) {
    return RunLock::take(directory, lock);
}

} // namespace kestrim::platform
