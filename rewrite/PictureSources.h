#pragma once
#include "core/ModernChoices.h"
#include "imaging/ModernFormats.h"
#include "platform/Files.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The next-generation files a page offers today's browsers beside a picture's IMG, in a <picture>
// element: a WebP and an AVIF file, each kept only where it is smaller than the file the IMG shows.
namespace kestrim {

enum class NextFormat { Webp, Avif };

// The MIME type of the format, as a <source> names it.
const char* mimeTypeOf(NextFormat format);
// The file name ending of the format (".webp", ".avif").
const char* extensionOf(NextFormat format);

// What the candidates of one picture are made from.
struct CandidateRequest {
    std::string original; // the site's picture, a GIF or JPEG
    std::string shown;    // the file its IMG shows: the run's replacement, or the original itself
    bool shownIsConverted = false;
    std::vector<NextFormat> formats; // those to make
};

// The formats a picture is offered in by the choices: a GIF as a lossless WebP (its transparency and
// animation kept), a photo as a lossy WebP; both, when the IMG shows the run's JPEG, as an AVIF as
// alike to the original as that JPEG is (a lossy file can only be offered where the IMG shows one).
std::vector<NextFormat> formatsFor(const platform::Files& files, const std::string& original, bool shownIsConverted,
                                   const ModernChoices& choices);

struct Candidate {
    NextFormat format;
    std::string bytes;
};

// The candidates of the request's formats that are smaller than the shown file: a GIF's lossless
// WebP; a photo's lossy WebP and any picture's AVIF at the lowest quality whose luma SSIM to the
// original (at the shown file's size) is at least that of the shown file. Pure work on bytes read
// through `files`: may run on several threads at once.
std::vector<Candidate> makeCandidates(const platform::Files& files, const CandidateRequest& request);

// makeCandidates in two steps, so that the searches of one picture's lossy candidates can run side by
// side: prepareCandidates makes a GIF's lossless WebP and what the searches share, searchCandidate
// makes one of them. makeCandidates gives what these give, in the request's order.
struct LossySource {
    imaging::DecodedImage picture; // the original at the shown file's size
    imaging::CandidateGoal goal;
};
struct PreparedCandidates {
    std::vector<Candidate> made;        // a GIF's lossless WebP
    std::vector<NextFormat> lossy;      // the searches to run, in the request's order
    std::shared_ptr<const LossySource> source; // set when `lossy` is not empty
};
PreparedCandidates prepareCandidates(const platform::Files& files, const CandidateRequest& request);
std::optional<Candidate> searchCandidate(const LossySource& source, NextFormat format);

// What making the candidates of the picture holds in memory at once, for sharing out a budget.
std::uint64_t candidateMemory(const platform::Files& files, const std::string& original);

// Where the candidate of the format of `original` goes in `dir`: its converted name with the
// format's ending (photoKS.webp, lola-gifKS.avif), unless a file there, or beside the original, is
// no next-generation file of this program; then the first numbered name free in both
// (photoKS-1.webp ...). nullopt when none is.
std::optional<std::string> candidateTarget(const platform::Files& files, NextFormat format, const std::string& original,
                                           const std::string& dir);

// The file starts as a GIF does.
bool isGif(const platform::Files& files, const std::string& path);

// The file is a WebP or AVIF file that this program wrote (it carries its XMP packet).
bool isOwnNextFile(const platform::Files& files, const std::string& path);

// The file is a new file that this program wrote beside a GIF or JPEG: named as it names one
// (namedAsNewFile) and carrying its stamp, the JPEG comment or the XMP packet of a WebP or AVIF
// file. The only files Restore Originals may take away.
bool isOwnNewFile(const platform::Files& files, const std::string& path);

} // namespace kestrim
