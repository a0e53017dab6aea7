#pragma once
#include "platform/DiskFiles.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace kestrim::platform {

// The disk with every write held in memory: a write, copy, delete or new directory changes
// nothing on the disk, and every read and existence test sees the disk as those writes would have
// left it. So a whole run goes as it would, and what it would write can be counted, without a
// byte written. No lock file is made: a lock is Busy when another run holds it now, else
// Unavailable. May be used from several threads at once.
class MemoryFiles final : public Files {
  public:
    RegularFile open(std::string_view path) const override;
    std::optional<std::uint64_t> length(std::string_view path) const override;
    bool isDirectory(std::string_view path) const override;
    bool listingFindsName(std::string_view path) const override;
    bool holdsFileNamedLike(std::string_view directory, std::string_view name) const override;

    [[nodiscard]] bool writeAtomic(std::string_view path, std::string_view bytes) override;
    [[nodiscard]] bool copy(std::string_view source, std::string_view target) override;
    bool remove(std::string_view path) override;
    [[nodiscard]] bool makeDirectory(std::string_view path) override;
    [[nodiscard]] RunLock::Outcome lock(std::string_view directory, std::unique_ptr<RunLock>& lock) override;

  private:
    // A file as the held writes see it.
    struct File {
        bool deleted = false;
        std::shared_ptr<const std::string> bytes; // written in memory; nullptr with `disk` set
        std::string disk;                         // a copy: the disk file whose bytes it has
    };

    // The held file at the host path, when the writes wrote, copied or deleted it.
    std::optional<File> held(std::string_view systemPath) const;
    bool directoryExists(const std::string& hostPath) const;

    DiskFiles disk_;
    mutable std::mutex mutex_;
    std::map<std::string, File> files_; // by normalised host path
    std::set<std::string> directories_;
};

} // namespace kestrim::platform
