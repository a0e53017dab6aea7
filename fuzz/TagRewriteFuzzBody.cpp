/*
 * Runs the image tag rewriting on a real page in a temporary directory and inspects what is left
 * on disk. One object keeps its directory for all its runs, and each run empties the site folder
 * and writes a new page, so no run sees the files of the one before. The input supplies the pass,
 * the reference and the page text, while the image's facts and the new link are fixed. Afterwards
 * the folder listing and the page bytes are checked against the outcome the rewriter returned.
 */
#include "fuzz/TagRewriteFuzzBody.h"

#include "core/RunEvents.h"
#include "core/SiteState.h"
#include "platform/DiskFiles.h"
#include "platform/HostPath.h"
#include "rewrite/ConversionJob.h"
#include "rewrite/Placement.h"
#include "rewrite/RunContext.h"
#include "rewrite/TagRewrite.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace kestrim::fuzz {
namespace {

constexpr std::size_t longestReference = 64;

std::string readHostFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Binary mode keeps line ends as given, and the stream closes on return, so the page is complete
// before the rewriter opens it.
void writeHostFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Folders are listed too, and each name is followed by a space, so even an empty folder left
// behind shows in the caller's comparison.
std::string filesBelow(const fs::path& root) {
    std::string names;
    for (const auto& e : fs::recursive_directory_iterator(root))
        names += fs::relative(e.path(), root).generic_string() + " ";
    return names;
}

} // namespace

TagRewriteFuzz::TagRewriteFuzz() {
    // mkdtemp replaces the six X in place, so it needs a writable string, which then holds the
    // real path.
    std::string pattern = (fs::temp_directory_path() / "kestrim-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary directory");
    host_ = pattern;
}

TagRewriteFuzz::~TagRewriteFuzz() {
    std::error_code ec;
    fs::remove_all(host_, ec);
}

std::string TagRewriteFuzz::run(std::string_view bytes) {
    if (bytes.empty())
        return {};
    const bool replace = (bytes[0] & 1) != 0;
    bytes.remove_prefix(1);
    // For "1a.gif\n<p>" the switch byte is "1", cut is 5, the reference is "a.gif" and the page
    // starts at 6. Without a line feed, find gives npos and the reference ends at 64 characters or
    // at the end of the input.
    const std::size_t cut = std::min(bytes.find('\n'), std::min(bytes.size(), longestReference));
    const std::string reference(bytes.substr(0, cut));
    // The start is capped because substr throws beyond the size. When the 64-character limit made
    // the cut, the character at the cut is skipped like a line feed.
    const std::string_view pageText = bytes.substr(std::min(cut + 1, bytes.size()));

    const fs::path site = fs::path(host_) / "site";
    std::error_code ec;
    fs::remove_all(site, ec);
    fs::create_directories(site);
    writeHostFile(site / "index.htm", pageText);

    SiteState state;
    const std::string siteDir = platform::toSystemPath(site.string());
    state.indexDir = siteDir + "\\";
    state.indexFile = siteDir + "\\index.htm";
    state.currentPage = state.indexFile;
    // The table names an image that is never written to disk, so the listing below must show the
    // page alone.
    state.appendResource(siteDir + "\\images\\logo.gif", reference, ResourceKind::Image);
    platform::DiskFiles disk;
    NoEvents silent;
    RunRecord record;
    RunContext context{state, disk, silent, outputPlacement(OutputChoice{"", true}, state.indexDir), record};

    const ImageFacts facts{200, 120, 12345};
    const PassKind pass = replace ? PassKind::Replace : PassKind::LowSrc;
    const std::string link = replace ? "images/logoKS.jpg" : "images/logoLS.jpg";
    const double quality = 0; // the tags take none
    const auto job = conversionJob(state, state.resourceTable.lastSlot() - 1, pass, quality);
    if (!job)
        return "the entry is not in the table";
    const RewriteOutcome outcome = rewriteImageTags(context, *job, facts, link);

    const std::string files = filesBelow(site);
    if (files != "index.htm ")
        return "the site holds: " + files;
    const std::string after = readHostFile(site / "index.htm");
    // The size test comes first, since size() - 2 would wrap round on a shorter page and make
    // substr throw.
    if (outcome == RewriteOutcome::Rewritten && (after.size() < 2 || after.substr(after.size() - 2) != "\r\n"))
        return "a rewritten page that does not end in CR LF";
    if (outcome != RewriteOutcome::Rewritten && after != pageText)
        return "a page changed without being rewritten";
    return {};
}

} // namespace kestrim::fuzz
