#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kestrim::platform {

// Which file a path leads to, whatever the path: the device and the inode (for a file a dry run
// wrote, its place in memory). Folder links make endless paths to one file.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

struct FileIdentityHash {
    std::size_t operator()(const FileIdentity& file) const {
        return std::hash<std::uint64_t>{}(file.inode * 0x9E3779B97F4A7C15u ^ file.device);
    }
};

// A regular file opened for reading, closed when the object goes. The open never waits: a FIFO,
// a device, a socket or a directory of the name is no file (isOpen() is false), so a name that
// only looks like a picture, a page or the settings file cannot hang the program.
class RegularFile {
public:
    // No file.
    RegularFile() = default;
    // The file at the path on the disk.
    explicit RegularFile(std::string_view systemPath);
    // Bytes held in memory, read as a file.
    explicit RegularFile(std::shared_ptr<const std::string> bytes);
    // The file at a host path on the disk.
    static RegularFile atHostPath(const std::string& hostPath);
    ~RegularFile();
    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool isOpen() const { return fd_ >= 0 || memory_; }
    // The length learnt by the open.
    std::uint64_t size() const { return size_; }
    // Size, device, inode and modification time: equal stamps mean the content has not changed
    // (a replace by rename makes a new inode).
    std::string stamp() const;
    // The file opened; meaningful only when isOpen().
    FileIdentity identity() const;
    // The modification time, in nanoseconds since 1970 (the system clock's epoch).
    std::int64_t modifiedNs() const { return modifiedNs_; }
    // Up to n bytes from the offset; fewer at the end of the file; nullopt on a read error.
    std::optional<std::string> readAt(std::uint64_t offset, std::size_t n) const;
    // The same into `bytes`, whose room is reused; false on a read error.
    bool readAtInto(std::uint64_t offset, std::size_t n, std::string& bytes) const;
    std::optional<std::string> readAll() const { return readAt(0, static_cast<std::size_t>(size_)); }
    // The whole file into `bytes`, whose room is reused (a scan reads thousands of pages one after
    // the other); false on a read error.
    bool readAllInto(std::string& bytes) const;

private:
    void open(const std::string& hostPath);

    int fd_ = -1;
    std::shared_ptr<const std::string> memory_; // the bytes of a file held in memory
    std::uint64_t size_ = 0;
    std::uint64_t device_ = 0;
    std::uint64_t inode_ = 0;
    std::int64_t modifiedSeconds_ = 0;
    std::int64_t modifiedNanoseconds_ = 0; // within the second
    std::int64_t modifiedNs_ = 0;
};

} // namespace kestrim::platform
