#pragma once
#include "platform/Files.h"

namespace kestrim::platform {

// The files on the disk. Holds nothing, so any number of these may be made and used at once.
class DiskFiles final : public Files {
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
};

// Where a write of the path lands (see Files::writeAtomic), in host form: the path itself, or the
// file a link there leads to inside the link's own folder; nullopt for an empty path or a link
// that leads elsewhere.
std::optional<std::string> writePlaceOf(std::string_view path);

// The length of the regular file a host path leads to; nullopt for anything else.
std::optional<std::uint64_t> hostFileLength(const std::string& hostPath);

// Windows-style wildcard match, ignoring case: "*" any run, "?" one character.
bool wildcardMatch(std::string_view pattern, std::string_view name);

} // namespace kestrim::platform
