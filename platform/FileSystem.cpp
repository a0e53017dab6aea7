/*
 * Carries out file operations on system paths, either on the disk or, while a dry run is active,
 * against a record in memory. New file content goes into a Temporary, which is then renamed over
 * the target, so a reader finds the old file or the complete new one. A dry run still checks that
 * the operation could be done, but only notes the change. Links are followed name by name in
 * resolveHost, and writePlace uses its result to decide where a write may land.
 */
#include "platform/FileSystem.h"

#include "platform/HostPath.h"
#include "platform/MemoryWrites.h"
#include "platform/NonLinkPaths.h"
#include "platform/RegularFile.h"
#include "platform/RunLock.h"
#include "platform/WriteLeftovers.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <deque>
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

fs::path hostPath(std::string_view systemPath) { return fs::path(toHostPath(systemPath)); }

// Only A to Z are folded, whatever the locale; other bytes, such as those of UTF-8 letters, must
// match exactly.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Windows-style wildcard match, ignoring case: "*" any run, "?" one character.
bool wildcardMatch(std::string_view pattern, std::string_view name) {
    // `star` is the last "*" met and `mark` the place in the name where its run ends at present.
    // Only the last star needs remembering, since an earlier one gains nothing by taking more.
    std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string_view::npos) {
            // On a mismatch the star takes one more character and the pattern starts again after
            // it: "*.htm" on "a.b.htm" fails at "b", then goes on until the star covers "a.b".
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    // Stars left at the end match nothing at all, so "a*" accepts "a".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool hasWildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

// A temporary file beside the target that this call makes: never a name that is there already,
// never through a link, noted in the run's record first. Open for writing; closed with the object.
class Temporary {
  public:
    explicit Temporary(const fs::path& target) {
        // The file must be in the target's own folder because rename cannot move between file
        // systems.
        const std::string folder = target.parent_path().empty() ? std::string(".") : target.parent_path().string();
        for (int attempt = 0; attempt < 8 && fd_ < 0; ++attempt) {
            path_ = temporaryNameIn(folder);
            std::error_code ec;
            // Noted before the open, so a run stopped between the two leaves a name on record
            // rather than a file nobody knows of.
            RunLock::noteTemporary(fs::absolute(path_, ec).string());
            fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            // A name already taken is worth another try with a new one; other errors, such as a
            // missing folder, would only come again.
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
    // The system may take fewer bytes than offered, so the loop goes on from what was written. A
    // call interrupted by a signal is repeated; a count of zero is a failure, as the loop might
    // otherwise never end.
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
    // Needs the open descriptor, so it must come before moveTo. Unlike the mode given to open,
    // these bits are not reduced by the umask.
    void setPermissions(fs::perms perms) { ::fchmod(fd_, static_cast<mode_t>(perms & fs::perms::mask)); }
    // Closes the file and renames it to the target, which a link there does not redirect.
    bool moveTo(const fs::path& target) {
        // An error from an earlier write may show up only at close, so a failed close stops the
        // rename and the old target stays.
        const bool closed = ::close(fd_) == 0;
        // Keeps the destructor from closing the descriptor a second time.
        fd_ = -1;
        kept_ = closed && ::rename(path_.c_str(), target.c_str()) == 0;
        return kept_;
    }
    void setModified(std::int64_t ns) {
        // The access time is left alone; 1500000000 ns becomes 1 s and 500000000 ns. Call it after
        // the last write, which would set the time anew, and before moveTo closes the file.
        const struct timespec times[2] = {{0, UTIME_OMIT}, {ns / 1000000000, ns % 1000000000}};
        ::futimens(fd_, times);
    }

  private:
    std::string path_;
    int fd_ = -1;
    // Set only by a rename that worked, so a caller that returns early leaves no half-written file
    // behind.
    bool kept_ = false;
};

// A directory on the disk, or one a dry run made.
bool hostDirectoryExists(const fs::path& dir) {
    std::error_code ec;
    // An empty path is what parent_path gives for a bare name, and means the current directory.
    return memory::madeDirectory(dir.string()) || fs::is_directory(dir.empty() ? fs::path(".") : dir, ec);
}

// The dry run's answer for the file, when it has one.
std::optional<memory::File> inMemory(std::string_view systemPath) {
    // nullopt means that the disk answers: either no dry run is active or it has no record of this
    // file.
    if (systemPath.empty() || !memory::active())
        return std::nullopt;
    return memory::file(toHostPath(systemPath));
}

// Copies the open file into a new file at `target` in pieces, so a large file is never held whole.
// A piece is no larger than what the open found left to read (and at least a little, for a file
// that grew since), so a small file takes no megabyte of room.
bool copyContent(const RegularFile& in, Temporary& out) {
    constexpr std::uint64_t pieceBytes = 1 << 20, leastPieceBytes = 1 << 16;
    std::string piece;
    for (std::uint64_t at = 0;;) {
        // For a file of 100000 bytes the first piece asks for exactly that many. Nothing is left
        // after it, so the second asks for the least size, gets nothing and ends the copy.
        const std::uint64_t left = in.size() > at ? in.size() - at : 0;
        const auto wanted = static_cast<std::size_t>(std::clamp(left, leastPieceBytes, pieceBytes));
        if (!in.readAtInto(at, wanted, piece) || !out.write(piece))
            return false;
        // Only a short piece marks the end, not the size found at the open, so bytes added since
        // are copied too.
        if (piece.size() < wanted)
            return true;
        at += piece.size();
    }
}

} // namespace

#ifndef _WIN32

bool canOpenFile(std::string_view path) { return RegularFile(path).isOpen(); }

namespace {

// stat follows links, so a link to a regular file gives that file's length; directories and
// devices give none.
std::optional<std::uint64_t> hostFileLength(const std::string& host) {
    struct stat info {};
    if (host.empty() || ::stat(host.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
}

} // namespace

std::optional<std::uint64_t> fileLength(std::string_view path) {
    if (const auto file = inMemory(path)) {
        if (file->deleted)
            return std::nullopt;
        // A record without bytes of its own stands for a file on the disk, whose length is the
        // answer.
        return file->bytes ? std::optional<std::uint64_t>(file->bytes->size()) : hostFileLength(file->disk);
    }
    return path.empty() ? std::nullopt : hostFileLength(toHostPath(path));
}

// Takes the length from the opened file, so a file that exists but cannot be opened gives nullopt,
// unlike in fileLength.
std::optional<std::uint64_t> openableFileLength(std::string_view path) {
    RegularFile file(path);
    if (!file.isOpen())
        return std::nullopt;
    return file.size();
}

std::optional<std::string> readFileBytes(std::string_view path) {
    RegularFile file(path);
    if (!file.isOpen())
        return std::nullopt;
    return file.readAll();
}

std::optional<std::string> readFileBytes(std::string_view path, std::uint64_t limit) {
    RegularFile file(path);
    // Checked before any byte is read, so a huge file costs no memory; a file of exactly `limit`
    // bytes is accepted.
    if (!file.isOpen() || file.size() > limit)
        return std::nullopt;
    return file.readAll();
}

#endif

bool listingFindsName(std::string_view path) {
    if (path.empty())
        return false;
    std::error_code ec;
    std::string host = toHostPath(path);
    // A closing slash asks for a directory, so a regular file of that name does not count.
    if (host.back() == '/')
        return hostDirectoryExists(host);
    fs::path p(host);
    std::string leaf = p.filename().string();
    if (!hasWildcard(leaf)) {
        // The dry run's record comes before the disk. A file it deleted may still be on the disk,
        // so the name then counts only if it is a directory.
        if (const auto file = inMemory(path))
            return !file->deleted || hostDirectoryExists(p);
        return memory::madeDirectory(host) || fs::exists(p, ec);
    }
    fs::path dir = p.parent_path().empty() ? fs::path(".") : p.parent_path();
    if (hasWildcard(dir.string()))
        return false;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (wildcardMatch(leaf, it->path().filename().string()))
            return true;
    }
    return false;
}

bool isDirectory(std::string_view path) { return !path.empty() && hostDirectoryExists(hostPath(path)); }

bool copyFile(std::string_view source, std::string_view target) {
    std::error_code ec;
    fs::path from = hostPath(source), to = hostPath(target);
    if (source.empty() || target.empty())
        return false;
    // Opened before the dry run is looked at, so a source that cannot be read fails in both modes.
    const RegularFile in(source);
    if (!in.isOpen())
        return false;
    if (memory::active()) {
        if (!hostDirectoryExists(to.parent_path()) || hostDirectoryExists(to))
            return false;
        // A copy of a file onto itself succeeds with nothing to note.
        if (from.lexically_normal() != to.lexically_normal())
            memory::copy(from.string(), to.string());
        return true;
    }
    // Also true when the two names reach one file through a link, where there is nothing to copy.
    if (fs::exists(to, ec) && fs::equivalent(from, to, ec))
        return true;
    // The rename replaces a link at the target itself; only writeFileAtomic follows one.
    Temporary temp(to);
    if (!temp.isOpen() || !copyContent(in, temp))
        return false;
    // The copy keeps the source's modification time, set once all the content is written.
    temp.setModified(in.modifiedNs());
    return temp.moveTo(to);
}

bool deleteFile(std::string_view path) {
    std::error_code ec;
    fs::path p = hostPath(path);
    if (path.empty() || hostDirectoryExists(p))
        return false;
    if (memory::active()) {
        const auto file = inMemory(path);
        // symlink_status looks at the link itself, so a link that leads nowhere can be deleted, as
        // fs::remove would do on the disk.
        if (file ? file->deleted : !fs::exists(fs::symlink_status(p, ec)))
            return false;
        memory::remove(p.string());
        return true;
    }
    // fs::remove reports a missing file by returning false without an error, so that counts as
    // failure as well.
    return fs::remove(p, ec) && !ec;
}

bool holdsFileNamedLike(std::string_view directory, std::string_view name) {
    if (directory.empty() || name.empty())
        return false;
    const auto sameName = [&](const std::string& entry) {
        return entry.size() == name.size() && std::equal(entry.begin(), entry.end(), name.begin(),
                                                         [](char a, char b) { return lower(a) == lower(b); });
    };
    std::vector<std::string> written, deleted;
    // The dry run's view comes first: a name it wrote is enough, and names it deleted are passed
    // over in the disk walk below.
    memory::namesIn(hostPath(directory).string(), written, deleted);
    if (std::any_of(written.begin(), written.end(), sameName))
        return true;
    std::error_code ec;
    for (fs::directory_iterator it(hostPath(directory), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        std::error_code typeError;
        // Names are matched without regard to case, but deleted ones are compared exactly: with
        // "A.htm" deleted, an "a.htm" beside it is still found.
        if (sameName(entry) && it->is_regular_file(typeError) &&
            std::find(deleted.begin(), deleted.end(), entry) == deleted.end())
            return true;
    }
    return false;
}

bool withinPathLimit(std::string_view path) {
#ifdef _WIN32
    constexpr std::size_t limit = 32767;
#else
    constexpr std::size_t limit = PATH_MAX;
#endif
    // Measures the host form, the one handed to the system. PATH_MAX counts the ending null, so a
    // path must be shorter than it.
    return toHostPath(path).size() < limit;
}

bool makeDirectory(std::string_view path) {
    std::error_code ec;
    if (!path.empty() && memory::active()) {
        const fs::path dir = hostPath(path);
        // Refuses a name in use and a missing parent, as create_directory does on the disk.
        if (listingFindsName(path) || !hostDirectoryExists(dir.lexically_normal().parent_path()))
            return false;
        memory::makeDirectory(dir.string());
        return true;
    }
    // create_directory returns false for a directory that is there already, so true means that
    // this call made it.
    return !path.empty() && fs::create_directory(hostPath(path), ec) && !ec;
}

#ifndef _WIN32

namespace {

constexpr int linkHopLimit = 40; // as the system's own path walk

// "/a/b/c": absolute, with no ".", ".." or empty names, so that its text names its folders.
bool plainAbsolute(std::string_view text) {
    return text.size() > 1 && text.front() == '/' && text.back() != '/' && !text.ends_with("/.") &&
           !text.ends_with("/..") && text.find("//") == std::string_view::npos &&
           text.find("/./") == std::string_view::npos && text.find("/../") == std::string_view::npos;
}

// Resolves links one name at a time: `done` is the part already free of links, `rest` the names
// still to look at. With "/a/l" a link to "../b", "/a/l/x" reaches `done` "/a" and `rest` "..",
// "b", "x", and ends as "/b/x". Names that do not exist are kept, so the path of a file yet to be
// made resolves too.
std::optional<fs::path> resolveHost(const fs::path& start) {
    std::error_code ec;
    const fs::path absolute = start.is_absolute() ? start : fs::current_path(ec) / start;
    if (ec)
        return std::nullopt;
    // Paths already seen to exist and not to be links, which saves an lstat for each; null when no
    // such memory is in use.
    NonLinkPaths* const known = NonLinkPaths::active();
    std::deque<std::string> rest;
    fs::path done;
    const std::string& text = absolute.native();
    const std::size_t lastSlash = text.rfind('/');
    const bool remembered = known && plainAbsolute(text);
    // A path is added below only once its folder is resolved, so finding it means that no part of
    // it is a link.
    if (remembered && known->contains(text))
        return absolute;
    // A slash at 0, as in "/a", would leave an empty folder text, so such a path takes the full
    // walk.
    if (remembered && lastSlash > 0 && known->contains(text.substr(0, lastSlash))) {
        // Only the last name is left to look at.
        done = text.substr(0, lastSlash);
        rest.push_back(text.substr(lastSlash + 1));
    } else {
        for (const auto& part : absolute.relative_path())
            rest.push_back(part.string());
        done = absolute.root_path();
    }
    int hops = 0;
    while (!rest.empty()) {
        const std::string part = std::move(rest.front());
        rest.pop_front();
        if (part.empty() || part == ".")
            continue;
        // `done` holds no links, so its parent is the real one. Folding ".." in the text
        // beforehand would go wrong after a link.
        if (part == "..") {
            done = done.parent_path();
            continue;
        }
        fs::path next = done / part;
        if (known && known->contains(next.native())) {
            done = std::move(next);
            continue;
        }
        struct stat info {};
        const bool exists = ::lstat(next.c_str(), &info) == 0;
        // Missing names are accepted but not remembered, since a link could be made there later.
        if (!exists || !S_ISLNK(info.st_mode)) {
            if (known && exists)
                known->add(next.native());
            done = std::move(next);
            continue;
        }
        // Ends links that lead round in a circle, such as two that point at each other.
        if (++hops > linkHopLimit)
            return std::nullopt;
        const fs::path target = fs::read_symlink(next, ec);
        if (ec)
            return std::nullopt;
        std::vector<std::string> parts;
        for (const auto& piece : target.relative_path())
            parts.push_back(piece.string());
        // The target's names go in front, so links among them are resolved as well. `done` is
        // still the link's folder, where a relative target starts; an absolute one starts again at
        // its root.
        rest.insert(rest.begin(), parts.begin(), parts.end());
        if (target.is_absolute())
            done = target.root_path();
    }
    return done;
}

} // namespace

std::optional<std::string> resolvedPath(std::string_view path) {
    // A path that is not mapped comes back as it is; nullopt is left for a walk that failed.
    if (path.empty() || !isMappedPath(path))
        return std::string(path);
    const auto resolved = resolveHost(hostPath(path));
    if (!resolved)
        return std::nullopt;
    return toSystemPath(resolved->string());
}

#endif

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
    // The folder is resolved too, as it may itself be reached through a link and would then not
    // match the start of the resolved target.
    const auto folder = resolvedPath(toSystemPath(target.parent_path().string()));
    if (!resolved || !folder)
        return std::nullopt;
    const fs::path place = hostPath(*resolved), within = hostPath(*folder);
    // The place must have all the folder's names and at least one more. For a link in "/p",
    // "/p/s/b.htm" is accepted, while "/q/b.htm" and "/p" itself are refused.
    const auto rest = std::mismatch(within.begin(), within.end(), place.begin(), place.end());
    if (rest.first != within.end() || rest.second == place.end())
        return std::nullopt;
    return place;
}

} // namespace

bool writeFileAtomic(std::string_view path, std::string_view bytes) {
    if (path.empty())
        return false;
    const auto place = writePlace(path, hostPath(path));
    if (!place || hostDirectoryExists(*place))
        return false;
    const fs::path& target = *place;
    if (memory::active()) {
        if (!hostDirectoryExists(target.lexically_normal().parent_path()))
            return false;
        memory::write(target.string(), std::string(bytes));
        return true;
    }
    Temporary temp(target);
    if (!temp.isOpen() || !temp.write(bytes))
        return false;
    std::error_code ec;
    // The rename puts a new file in place of the old one, so the old permissions are carried over
    // first. For a new target there are none to read, and those from the open stand.
    const auto perms = fs::status(target, ec).permissions();
    if (!ec && perms != fs::perms::unknown)
        temp.setPermissions(perms);
    return temp.moveTo(target);
}

#ifdef _WIN32
#error "Windows drive services are not written yet"
#else

// Each root is followed by a null, which driveRoots splits at. It is added by hand because a
// string made from a literal stops before the null.
std::string logicalDriveStrings() { return std::string("C:\\") + '\0'; }

int driveType(std::string_view root) {
    // Only the first two characters count, so "c:" and "C:\" get the same answer.
    if (root.size() >= 2 && (root[0] == 'C' || root[0] == 'c') && root[1] == ':')
        return 3;
    return 1;
}

std::string programDirectory() {
    std::error_code ec;
    // Linux keeps this link to the running program, so the result does not depend on the current
    // directory unless the link cannot be read.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return fs::current_path(ec).string();
    return exe.parent_path().string();
}

std::string userConfigDirectory() {
    // An empty or relative value is passed over, here and for HOME. With only HOME set to
    // "/home/u" the result is "/home/u/.config/Kestrim".
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        return (fs::path(xdg) / "Kestrim").string();
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return (fs::path(home) / ".config" / "Kestrim").string();
    return (fs::temp_directory_path() / "Kestrim").string();
}

bool directoryWritable(std::string_view hostDirectory) {
    // Takes a host path, so nothing is translated. The string is copied because a view need not
    // end in a null, and access judges by the real user, not the effective one.
    return !hostDirectory.empty() && ::access(std::string(hostDirectory).c_str(), W_OK) == 0;
}

#endif

} // namespace kestrim::platform
