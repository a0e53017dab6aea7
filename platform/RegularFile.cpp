/*
 * Opens a file for reading, from the disk or from shared bytes in memory, and serves reads at an
 * offset from either. A path on the disk goes through open, which keeps the descriptor only for a
 * regular file; otherwise the object stays closed. Size, stamp and identity answer from what was
 * stored then, without asking the system again. Every read ends in readAtInto, which takes memory
 * first and the descriptor otherwise.
 */
#include "platform/RegularFile.h"

#include "platform/FolderHandles.h"
#include "platform/HostPath.h"

#include <utility>

#ifdef _WIN32
#error "Windows file reads are not written yet"
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kestrim::platform {

RegularFile::RegularFile(std::string_view systemPath) {
    if (!systemPath.empty())
        open(toHostPath(systemPath));
}

RegularFile::RegularFile(std::shared_ptr<const std::string> bytes) : memory_(std::move(bytes)) {
    size_ = memory_ ? memory_->size() : 0;
}

RegularFile RegularFile::atHostPath(const std::string& hostPath) {
    RegularFile file;
    if (!hostPath.empty())
        file.open(hostPath);
    return file;
}

// The source is left with -1, so one object alone closes the descriptor. It then counts as not
// open, though its size and times stay as they were.
RegularFile::RegularFile(RegularFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), memory_(std::move(other.memory_)), size_(other.size_),
      device_(other.device_), inode_(other.inode_), modifiedSeconds_(other.modifiedSeconds_),
      modifiedNanoseconds_(other.modifiedNanoseconds_), modifiedNs_(other.modifiedNs_) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    if (this != &other) {
        // The descriptor held so far is closed first, since the next assignment overwrites its
        // only copy. Without the self-assignment test this would close the very file to be kept.
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        memory_ = std::move(other.memory_);
        size_ = other.size_;
        device_ = other.device_;
        inode_ = other.inode_;
        modifiedSeconds_ = other.modifiedSeconds_;
        modifiedNanoseconds_ = other.modifiedNanoseconds_;
        modifiedNs_ = other.modifiedNs_;
    }
    return *this;
}

void RegularFile::open(const std::string& hostPath) {
    // O_NONBLOCK: opening a FIFO that no one writes to would otherwise wait for ever. Only regular
    // files stay open, and reads of a regular file ignore the flag, so it is left on.
    constexpr int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
    FolderHandles* const folders = FolderHandles::active();
    fd_ = folders ? folders->open(hostPath, flags) : ::open(hostPath.c_str(), flags);
    if (fd_ < 0)
        return;
    struct stat info {};
    // fstat asks about the descriptor, not the path, so type, size and times belong to the file
    // really opened, even if the name is replaced meanwhile.
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    size_ = static_cast<std::uint64_t>(info.st_size);
    device_ = static_cast<std::uint64_t>(info.st_dev);
    inode_ = static_cast<std::uint64_t>(info.st_ino);
    modifiedSeconds_ = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    modifiedNanoseconds_ = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    modifiedNs_ = modifiedSeconds_ * 1000000000 + modifiedNanoseconds_;
}

RegularFile::~RegularFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

std::string RegularFile::stamp() const {
    if (memory_)
        return "memory:" + std::to_string(reinterpret_cast<std::uintptr_t>(memory_.get())) + ":" + std::to_string(size_);
    return std::to_string(size_) + ":" + std::to_string(device_) + ":" + std::to_string(inode_) + ":" +
           std::to_string(modifiedSeconds_) + "." + std::to_string(modifiedNanoseconds_);
}

FileIdentity RegularFile::identity() const {
    // A device of all ones marks bytes in memory, and their address takes the inode's place: two
    // objects sharing the same bytes compare equal.
    if (memory_)
        return FileIdentity{~std::uint64_t{0}, reinterpret_cast<std::uintptr_t>(memory_.get())};
    return FileIdentity{device_, inode_};
}

namespace {

// Up to n bytes from the offset into `bytes`; fewer at the end of the file.
bool readRange(int fd, std::uint64_t offset, std::size_t n, std::string& bytes) {
    bytes.resize(n);
    std::size_t done = 0;
    // pread may give less than asked, so the loop goes on from done: with n = 10 on a 6-byte file
    // it gets 6, then 0, and bytes is cut to 6.
    while (done < n) {
        const ssize_t got = ::pread(fd, bytes.data() + done, n - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break; // the end of the file, or it shrank meanwhile: what is there is what it holds
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return true;
}

} // namespace

std::optional<std::string> RegularFile::readAt(std::uint64_t offset, std::size_t n) const {
    std::string bytes;
    if (!readAtInto(offset, n, bytes))
        return std::nullopt;
    return bytes;
}

bool RegularFile::readAtInto(std::uint64_t offset, std::size_t n, std::string& bytes) const {
    if (memory_) {
        // assign throws for an offset past the end, so that case gives empty bytes and success, as
        // a read of the disk does. With 5 bytes held, offset 3 and n = 10 give 2.
        if (offset >= memory_->size())
            bytes.clear();
        else
            bytes.assign(*memory_, static_cast<std::size_t>(offset), n);
        return true;
    }
    return fd_ >= 0 && readRange(fd_, offset, n, bytes);
}

bool RegularFile::readAllInto(std::string& bytes) const {
    return readAtInto(0, static_cast<std::size_t>(size_), bytes);
}

} // namespace kestrim::platform
