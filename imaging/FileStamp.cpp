#include "imaging/FileStamp.h"


#include <algorithm>
#include <bit>
#include <cstring>

namespace kestrim::imaging {
namespace {

// A 64-bit hash of the bytes in the manner of xxHash64: four lanes of 8-byte words, so that the
// multiplications of one lane do not wait for another's. A run hashes every picture's file twice
// per load, once where it is decoded and once where it is taken, and this goes several times
// the speed of std::hash there.
std::uint64_t hashBytes(std::string_view bytes) {
    constexpr std::uint64_t p1 = 0x9E3779B185EBCA87ull, p2 = 0xC2B2AE3D27D4EB4Full, p3 = 0x165667B19E3779F9ull,
                            p4 = 0x85EBCA77C2B2AE63ull, p5 = 0x27D4EB2F165667C5ull;
    const auto word = [](const char* at) {
        std::uint64_t value;
        std::memcpy(&value, at, sizeof value);
        return value;
    };
    const auto mix = [](std::uint64_t lane, std::uint64_t input) { return std::rotl(lane + input * p2, 31) * p1; };
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    std::uint64_t hash = p5;
    if (bytes.size() >= 32) {
        std::uint64_t lanes[4] = {p1 + p2, p2, 0, 0 - p1};
        for (; end - at >= 32; at += 32)
            for (int i = 0; i < 4; ++i)
                lanes[i] = mix(lanes[i], word(at + 8 * i));
        hash = std::rotl(lanes[0], 1) + std::rotl(lanes[1], 7) + std::rotl(lanes[2], 12) + std::rotl(lanes[3], 18);
        for (const std::uint64_t lane : lanes)
            hash = (hash ^ mix(0, lane)) * p1 + p4;
    }
    hash += bytes.size();
    for (; end - at >= 8; at += 8)
        hash = std::rotl(hash ^ mix(0, word(at)), 27) * p1 + p4;
    for (; at < end; ++at)
        hash = std::rotl(hash ^ (static_cast<std::uint64_t>(static_cast<unsigned char>(*at)) * p5), 11) * p1;
    hash ^= hash >> 33;
    hash *= p2;
    hash ^= hash >> 29;
    hash *= p3;
    return hash ^ (hash >> 32);
}

// The hash is taken over pieces of this length, so that a file can be stamped while it is read a
// piece at a time.
constexpr std::size_t stampPieceBytes = 1 << 20;

std::uint64_t withPiece(std::uint64_t hash, std::string_view piece) {
    return std::rotl(hash, 23) * 0x9E3779B185EBCA87ull ^ hashBytes(piece);
}

} // namespace

FileStamp fileStampOf(std::string_view bytes) {
    std::uint64_t hash = 0;
    std::size_t at = 0;
    do {
        const std::string_view piece = bytes.substr(at, stampPieceBytes);
        hash = withPiece(hash, piece);
        at += piece.size();
    } while (at < bytes.size());
    return {bytes.size(), hash};
}

std::optional<FileStamp> fileStampOfFile(const platform::Files& files, std::string_view path) {
    const platform::RegularFile file = files.open(path);
    if (!file.isOpen())
        return std::nullopt;
    std::string piece;
    std::uint64_t hash = 0;
    std::uint64_t at = 0;
    do {
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(stampPieceBytes, file.size() - at));
        if (!file.readAtInto(at, want, piece))
            return std::nullopt;
        hash = withPiece(hash, piece);
        at += piece.size();
        if (piece.size() < want)
            break; // it shrank since it was opened: what is there is what it holds
    } while (at < file.size());
    return FileStamp{static_cast<std::size_t>(at), hash};
}

} // namespace kestrim::imaging
