#include "platform/WriteLeftovers.h"

#include "platform/HostPath.h"
#include "platform/MemoryWrites.h"

#include <filesystem>
#include <mutex>
#include <random>

namespace fs = std::filesystem;

namespace kestrim::platform {
namespace {

constexpr std::string_view marker = ".kestrim-";
constexpr std::string_view ending = ".tmp";

} // namespace

std::string temporaryNameFor(std::string_view target) {
    static std::mutex guard;
    static std::mt19937_64 rng{std::random_device{}()};
    std::lock_guard lock(guard);
    return std::string(target) + std::string(marker) + std::to_string(rng() % 1000000000ULL) + std::string(ending);
}

bool isWriteLeftover(std::string_view fileName) {
    if (fileName.size() <= ending.size() || fileName.substr(fileName.size() - ending.size()) != ending)
        return false;
    const std::string_view stem = fileName.substr(0, fileName.size() - ending.size());
    const std::size_t at = stem.rfind(marker);
    if (at == std::string_view::npos || at == 0)
        return false;
    const std::string_view digits = stem.substr(at + marker.size());
    return !digits.empty() && digits.size() <= 10 && digits.find_first_not_of("0123456789") == std::string_view::npos;
}

std::size_t removeWriteLeftovers(std::string_view systemDirectory) {
    std::error_code ec;
    const fs::path root(toHostPath(systemDirectory));
    if (systemDirectory.empty() || memory::active() || !fs::is_directory(root, ec))
        return 0; // a dry run takes nothing away
    std::size_t removed = 0;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        if (isWriteLeftover(it->path().filename().string()) && it->is_regular_file(fileEc) &&
            !it->is_symlink(fileEc) && fs::remove(it->path(), fileEc))
            ++removed;
    }
    return removed;
}

} // namespace kestrim::platform
