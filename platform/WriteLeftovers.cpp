/*
 * Makes random names for temporary files and recognises them later by length, marker, ending and
 * digits; both functions share these constants, so a changed format no longer matches files left
 * by earlier runs.
 */
#include "platform/WriteLeftovers.h"

#include <cstdint>
#include <mutex>
#include <random>

namespace kestrim::platform {
namespace {

constexpr std::string_view marker = ".kestrim-";
constexpr std::string_view ending = ".tmp";
constexpr std::size_t digitCount = temporaryNameLength - marker.size() - ending.size();
constexpr std::string_view hexDigits = "0123456789abcdef";

} // namespace

std::string temporaryNameIn(std::string_view hostDirectory) {
    static std::mutex guard;
    static std::mt19937_64 rng{std::random_device{}()};
    std::uint64_t number = 0;
    {
        // The generator is one for all threads, and drawing from it changes its state.
        std::lock_guard lock(guard);
        number = rng();
    }
    std::string name(marker);
    // Takes four bits a digit, lowest first: 12 digits use 48 of the 64.
    for (std::size_t i = 0; i < digitCount; ++i, number >>= 4)
        name += hexDigits[number & 15];
    name += ending;
    std::string path(hostDirectory);
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path + name;
}

bool isWriteLeftover(std::string_view fileName) {
    return fileName.size() == temporaryNameLength && fileName.starts_with(marker) && fileName.ends_with(ending) &&
           fileName.substr(marker.size(), digitCount).find_first_not_of(hexDigits) == std::string_view::npos;
}

} // namespace kestrim::platform
