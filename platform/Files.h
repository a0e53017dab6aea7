#pragma once
#include "platform/RegularFile.h"
#include "platform/RunLock.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The files a run reads and writes, in the system path form. A run is handed one of these: the
// disk itself (DiskFiles), or the disk with every write held in memory (MemoryFiles), for a run
// that is to be counted without a byte written. Every read sees the files as the writes made
// through the same object have left them. Reads may be called from several threads at once.
namespace kestrim::platform {

class Files {
  public:
    virtual ~Files() = default;

    // The file opened for reading; not open when it is no regular file that can be opened
    // (a directory, a FIFO, a device, a missing name).
    virtual RegularFile open(std::string_view path) const = 0;
    // The length of the regular file the path leads to; nullopt for anything else.
    virtual std::optional<std::uint64_t> length(std::string_view path) const = 0;
    virtual bool isDirectory(std::string_view path) const = 0;
    // A directory listing of the path yields a name: an existing file or directory, a directory
    // given with a trailing backslash, or a wildcard pattern ("*", "?") that matches an entry.
    virtual bool listingFindsName(std::string_view path) const = 0;
    // The directory holds a regular file whose name equals the name, letter case ignored.
    virtual bool holdsFileNamedLike(std::string_view directory, std::string_view name) const = 0;

    // Writes the bytes to a temporary file beside the target, then renames it over the target, so
    // a failure never leaves the target empty or half-written. An existing target keeps its
    // permissions. A target that is a link is written through only when it leads to a file in its
    // own folder or below; otherwise nothing is written.
    [[nodiscard]] virtual bool writeAtomic(std::string_view path, std::string_view bytes) = 0;
    // Copies a file the same way, replacing the target; the copy keeps the source's modification
    // time. A link at the target is replaced, never written through.
    [[nodiscard]] virtual bool copy(std::string_view source, std::string_view target) = 0;
    // Deletes a file (a link is deleted, not what it leads to); false when nothing was deleted.
    // Callers that only tidy up may go on without it: what is left is a file no page refers to.
    virtual bool remove(std::string_view path) = 0;
    // Creates one directory; its parent must exist.
    [[nodiscard]] virtual bool makeDirectory(std::string_view path) = 0;
    // Takes the run lock of the directory (RunLock::take); `lock` is set only when it is taken.
    [[nodiscard]] virtual RunLock::Outcome lock(std::string_view directory,
                                                std::unique_ptr<RunLock>& lock) = 0;

    bool canOpen(std::string_view path) const { return open(path).isOpen(); }
    // The length learnt by the open of canOpen; nullopt when it fails.
    std::optional<std::uint64_t> openableLength(std::string_view path) const;
    std::optional<std::string> readBytes(std::string_view path) const;
    // readBytes for a file of at most `limit` bytes; nullopt for a longer one, which is not read.
    // The read never goes past the length the open learnt, so a file that grows meanwhile is not
    // read past the limit either.
    std::optional<std::string> readBytes(std::string_view path, std::uint64_t limit) const;
};

} // namespace kestrim::platform
