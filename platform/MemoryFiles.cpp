/*
 * Keeps a layer of changes over the disk: files_ maps a normalised host path to a written, copied
 * or deleted entry, and directories_ holds the folders made. Apart from wildcard names, queries
 * consult this layer first and turn to the disk for what it does not hold. The changing calls
 * check their preconditions through the same queries, then record one entry. One mutex guards both
 * containers; it is not recursive, so queries that lock it must run before a changing call takes
 * it.
 */
#include "platform/MemoryFiles.h"

#include "platform/AsciiText.h"
#include "platform/HostPath.h"

#include <algorithm>
#include <filesystem>

namespace kestrim::platform {
namespace {

namespace fs = std::filesystem;

// Gives one spelling per place: "/site/./a/" and "/site/a" both become "/site/a", while the root
// keeps its only slash. It works on the text alone, so links are not followed.
std::string key(std::string_view hostPath) {
    std::string normal = fs::path(hostPath).lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return normal;
}

std::string parentKey(const std::string& k) {
    return fs::path(k).parent_path().string();
}

} // namespace

std::optional<MemoryFiles::File> MemoryFiles::held(std::string_view systemPath) const {
    if (systemPath.empty())
        return std::nullopt;
    const std::lock_guard lock(mutex_);
    const auto it = files_.find(key(toHostPath(systemPath)));
    if (it == files_.end())
        return std::nullopt;
    return it->second;
}

// A made folder counts before the disk is asked, and the lock is dropped before that slower
// question. The empty path, which parent_path gives for a bare name such as "a.htm", means the
// current directory.
bool MemoryFiles::directoryExists(const std::string& hostPath) const {
    {
        const std::lock_guard lock(mutex_);
        if (directories_.count(key(hostPath)) > 0)
            return true;
    }
    std::error_code ec;
    return fs::is_directory(hostPath.empty() ? fs::path(".") : fs::path(hostPath), ec);
}

RegularFile MemoryFiles::open(std::string_view path) const {
    const auto file = held(path);
    if (!file)
        return disk_.open(path);
    if (file->bytes)
        return RegularFile(file->bytes);
    if (file->deleted)
        return RegularFile();
    // Reads the disk directly, past files_: if a.jpg is copied from the disk to b.jpg and then
    // overwritten or deleted here, b.jpg still gives the bytes that a.jpg has on the disk.
    return RegularFile::atHostPath(file->disk);
}

std::optional<std::uint64_t> MemoryFiles::length(std::string_view path) const {
    const auto file = held(path);
    if (!file)
        return disk_.length(path);
    if (file->deleted)
        return std::nullopt;
    return file->bytes ? std::optional<std::uint64_t>(file->bytes->size()) : hostFileLength(file->disk);
}

bool MemoryFiles::isDirectory(std::string_view path) const {
    return !path.empty() && directoryExists(toHostPath(path));
}

bool MemoryFiles::listingFindsName(std::string_view path) const {
    if (path.empty())
        return false;
    const std::string host = toHostPath(path);
    if (host.back() == '/')
        return directoryExists(host);
    const fs::path p(host);
    if (p.filename().string().find_first_of("*?") != std::string::npos)
        return disk_.listingFindsName(path); // patterns match what is on the disk
    // A deleted file's name may since have been taken by a new folder, so the deletion alone does
    // not settle the answer.
    if (const auto file = held(path))
        return !file->deleted || directoryExists(host);
    {
        const std::lock_guard lock(mutex_);
        if (directories_.count(key(host)) > 0)
            return true;
    }
    return disk_.listingFindsName(path);
}

bool MemoryFiles::holdsFileNamedLike(std::string_view directory, std::string_view name) const {
    if (directory.empty() || name.empty())
        return false;
    const std::string dir = key(toHostPath(directory));
    std::vector<std::string> deleted;
    {
        const std::lock_guard lock(mutex_);
        for (const auto& [path, file] : files_) {
            if (parentKey(path) != dir)
                continue;
            const std::string entry = fs::path(path).filename().string();
            if (!file.deleted && equalsNoCase(entry, name))
                return true;
            // Names deleted here are still on the disk, so the scan below has to skip them. They
            // are matched exactly: with "a.jpg" deleted, an "A.jpg" beside it on the disk is still
            // found.
            if (file.deleted)
                deleted.push_back(entry);
        }
    }
    std::error_code ec;
    for (fs::directory_iterator it(toHostPath(directory), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        std::error_code typeError;
        if (equalsNoCase(entry, name) && it->is_regular_file(typeError) &&
            std::find(deleted.begin(), deleted.end(), entry) == deleted.end())
            return true;
    }
    return false;
}

bool MemoryFiles::writeAtomic(std::string_view path, std::string_view bytes) {
    const auto place = writePlaceOf(path);
    if (!place || directoryExists(*place) ||
        !directoryExists(fs::path(*place).lexically_normal().parent_path().string()))
        return false;
    const std::lock_guard lock(mutex_);
    files_[key(*place)] = File{false, std::make_shared<const std::string>(bytes), {}};
    return true;
}

bool MemoryFiles::copy(std::string_view source, std::string_view target) {
    if (source.empty() || target.empty() || !open(source).isOpen())
        return false;
    const fs::path from(toHostPath(source)), to(toHostPath(target));
    if (!directoryExists(to.parent_path().string()) || directoryExists(to.string()))
        return false;
    if (from.lexically_normal() == to.lexically_normal())
        return true;
    const std::lock_guard lock(mutex_);
    // Copying an entry passes on its bytes pointer or disk name, so a copy of a copy refers
    // straight to the first source and no chain builds up.
    const auto it = files_.find(key(from.string()));
    // A copy of a disk file keeps its name, not its bytes: copies of a whole site cost no memory.
    File copied = it != files_.end() ? it->second : File{false, nullptr, key(from.string())};
    files_[key(to.string())] = std::move(copied);
    return true;
}

bool MemoryFiles::remove(std::string_view path) {
    const std::string host = toHostPath(path);
    if (path.empty() || directoryExists(host))
        return false;
    std::error_code ec;
    const auto file = held(path);
    if (file ? file->deleted : !fs::exists(fs::symlink_status(host, ec)))
        return false;
    const std::lock_guard lock(mutex_);
    // The entry stays as a mark of deletion; erasing it would let a disk file of that name show
    // through again.
    files_[key(host)] = File{true, nullptr, {}};
    return true;
}

bool MemoryFiles::makeDirectory(std::string_view path) {
    if (path.empty())
        return false;
    const fs::path dir(toHostPath(path));
    if (listingFindsName(path) || !directoryExists(dir.lexically_normal().parent_path().string()))
        return false;
    const std::lock_guard lock(mutex_);
    directories_.insert(key(dir.string()));
    return true;
}

RunLock::Outcome MemoryFiles::lock(std::string_view directory, std::unique_ptr<RunLock>&) {
    return RunLock::heldByAnother(directory) ? RunLock::Outcome::Busy : RunLock::Outcome::Unavailable;
}

} // namespace kestrim::platform
