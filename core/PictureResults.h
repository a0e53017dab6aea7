#pragma once
#include "core/SlimOptions.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kestrim {

// Why a run left a picture as it was.
enum class PassOverReason {
    Transparent,     // a GIF with a transparent colour: a JPEG cannot keep it
    Animated,        // a GIF of several frames: a JPEG would keep the first only
    Larger,          // the JPEG came out larger than the original
    NotVisiblyEqual, // the JPEG looks different from the original
    OutsideSite,     // the picture lies outside the index file's directory
    Unreadable,      // a GIF or JPEG by its header that could not be decoded
    NotAPicture,     // no GIF or JPEG by its header (a sound, a movie, an archive, a script)
    EarlierRun,      // a file that an earlier run made from another picture
    ImageMap,        // its tag is an image map
};

// A few words for the reason, as the report shows them ("transparent", "not visibly equal").
std::string_view passOverText(PassOverReason reason);

// What a run did with one picture: the files it made and, when it left the picture as it was,
// why. Paths in system form; "" when no such file was made.
struct PictureResult {
    std::string path;        // the original
    std::string replacement; // the converted file the pages now show instead
    std::string lowsrc;      // the low-resolution copy beside it
    std::optional<PassOverReason> passedOver;
    // The next-generation files the pages offer today's browsers beside the IMG ("" none).
    std::string webp;
    std::string avif;
};

// The pictures of one run, one record per file however many pages show it, in the order the run
// first met them. Collecting them changes nothing the run writes or says.
class PictureResults {
public:
    void clear();
    // The run visited the picture (it was selected).
    void visited(const std::string& path) { row(path); }
    void passedOver(const std::string& path, PassOverReason reason) { row(path).passedOver = reason; }
    // The file the pass made of the picture.
    void converted(const std::string& path, const std::string& newFile, PassKind pass);
    // The next-generation files its pages offer beside the IMG.
    void offered(const std::string& path, const std::string& webp, const std::string& avif);
    // The record of the picture, nullptr when the run never visited it.
    const PictureResult* find(const std::string& path) const;

    std::size_t size() const { return rows_.size(); }
    auto begin() const { return rows_.begin(); }
    auto end() const { return rows_.end(); }

private:
    PictureResult& row(const std::string& path);

    std::vector<PictureResult> rows_;
    std::unordered_map<std::string, std::size_t> index_; // platform::pathKey to row
};

} // namespace kestrim
