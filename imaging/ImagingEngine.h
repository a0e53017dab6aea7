#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "imaging/DecodeLimits.h"
#include "imaging/FileStamp.h"
#include "platform/Files.h"

// The imaging engine: queries, decodes, shows and encodes GIF and JPEG files, read and written
// through the Files it is given. The main window holds two instances (the original view and the
// compressed view); a run holds one of its own. Members keep the names the window uses. Paths are
// in the system form; statuses are values (0 success, else an error number).
namespace kestrim::imaging {

inline constexpr int errorUnknownFormat = 20009;  // QueryFile: not a GIF or JPEG file
inline constexpr int errorFileNotFound = 20002;   // file missing or unreadable
inline constexpr int errorCorruptImage = 20010;   // the file claims a known format but cannot be decoded
inline constexpr int errorTooLarge = 20011;       // absurd dimensions, refused before allocating
inline constexpr int errorWriteFailed = 20012;    // the target could not be written
inline constexpr int errorNoImage = 20013;        // SaveFile with nothing held
inline constexpr int errorBadArgument = 20014;    // unsupported format code, bits or factor
inline constexpr int errorNotVisiblyEqual = 20015; // SaveFile: the written picture would not look like the held one

inline constexpr int formatJpeg = 10;
inline constexpr int measurePixels = 3;

// The engine's compression factor of a quality percentage: the whole part of 257 - 2.55 q.
int engineQualityFactor(double qualityPercent);
// The libjpeg quality that a compression factor stands for (the inverse mapping).
int jpegQualityForFactor(int factor);

// Hands out memory without filling it: a decode writes every pixel, so a fill first would only
// cost time (a tenth of a whole conversion on large pictures).
template <class T> struct UnfilledAllocator : std::allocator<T> {
    template <class U> struct rebind {
        using other = UnfilledAllocator<U>;
    };
    using std::allocator<T>::allocator;
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using PixelBuffer = std::vector<std::uint8_t, UnfilledAllocator<std::uint8_t>>;

// Decoded pixels, upright, 8-bit RGB interleaved, rows `width * 3` bytes apart.
struct DecodedImage {
    int width = 0;
    int height = 0;
    PixelBuffer rgb;
    std::vector<std::uint8_t> iccProfile; // carried into a saved JPEG
};

// How SaveFile writes beyond its quality factor; the defaults write what it always wrote.
struct SaveOptions {
    bool progressive = false;  // progressive scans, drawn coarse to fine
    int width = 0, height = 0; // the held picture resampled to this size first; 0 keeps its size
    double minLumaSsim = 0;    // below this similarity to the (resampled) picture nothing is written
    bool operator==(const SaveOptions&) const = default;
};

class ConversionPrefetcher;

class ImagingEngine {
public:
    explicit ImagingEngine(platform::Files& files) : files_(files) {}
    ImagingEngine(const ImagingEngine&) = delete;
    ImagingEngine& operator=(const ImagingEngine&) = delete;

    // Facts of the file without touching the held image. 0, errorUnknownFormat, errorFileNotFound,
    // or errorCorruptImage when a GIF or JPEG header cannot be read.
    int QueryFile(const std::string& path, int page = 0);
    double FileWidth() const { return fileWidth_; }
    double FileHeight() const { return fileHeight_; }
    std::int64_t FileSizeOnDisk() const { return fileSize_; }
    int MeasureUnit() const { return measureUnit_; }
    void SetMeasureUnit(int unit) { measureUnit_ = unit; }
    // Forgets the facts of the last queried file (FileWidth becomes 0).
    void ClearFileFacts();

    // Decodes the file (a GIF's first frame) into the engine. 0 on success.
    int LoadFile(const std::string& path, int bitsPerPixel = 0, int page = 0);
    // Writes the held image. JPEG only: format 10, 24 bits, factor from engineQualityFactor.
    // errorNotVisiblyEqual when `options` asks for a similarity that the encoding does not keep;
    // saves with options other than the defaults do their own encoding, not the prefetcher's.
    int SaveFile(const std::string& path, int format, int bitsPerPixel, int qualityFactor, bool multiPage,
                 const SaveOptions& options = {}) const;

    // Loads and saves take the prefetcher's results where they match (see ConversionPrefetcher);
    // nullptr goes back to doing all the work here. The prefetcher must outlive its use.
    // JPEG pictures whose pixels take more than this are held as their file and converted strip by
    // strip when saved (see stripConversionBytes, the default).
    void setStripConversionBytes(std::uint64_t pixelBytes) { stripBytes_ = pixelBytes; }

    void UsePrefetcher(ConversionPrefetcher* prefetcher) {
        prefetcher_ = prefetcher;
        loadedThroughPrefetcher_ = false;
    }

    // The held image. One loaded through the prefetcher is held as its file until it is asked for
    // here, and decoded then; a large file is read again for it, and when it no longer holds what
    // was loaded the image is gone (nullptr), as it is after a failed decode.
    std::shared_ptr<const DecodedImage> ImageHandle() const;
    // Another engine's image (shared, never changed in place), or nullptr to empty this engine.
    void SetImageHandle(std::shared_ptr<const DecodedImage> image);

    void Redisplay() { ++redisplayCount_; }
    int redisplayCount() const { return redisplayCount_; }

    double ViewLeft = 0, ViewTop = 0, ViewWidth = 0, ViewHeight = 0;
    double ClipLeft = 0, ClipTop = 0, ClipWidth = 0, ClipHeight = 0;
    void PlaceImage(double left, double top, double width, double height);
    void ClipImage(double left, double top, double width, double height);

private:
    platform::Files& files_;
    double fileWidth_ = 0;
    double fileHeight_ = 0;
    std::int64_t fileSize_ = 0;
    int measureUnit_ = 0;
    int redisplayCount_ = 0;
    // A file whose decode is known to succeed, held instead of its pixels: its bytes, or (a large
    // file loaded through the prefetcher) its name and the stamp of the bytes loaded.
    struct UndecodedFile {
        std::shared_ptr<const std::string> bytes;
        std::string path;
        FileStamp stamp;
    };
    bool holdsImage() const { return image_ || undecoded_; }
    void holdUndecoded(UndecodedFile file);
    // The held file's bytes, read when it is held by name; nullptr when the file no longer holds them.
    std::shared_ptr<const std::string> undecodedBytes() const;

    mutable std::shared_ptr<const DecodedImage> image_;
    mutable std::optional<UndecodedFile> undecoded_;
    bool loadedThroughPrefetcher_ = false; // the held image is the prefetcher's last load
    std::uint64_t stripBytes_ = stripConversionBytes;
    ConversionPrefetcher* prefetcher_ = nullptr;
};

} // namespace kestrim::imaging
