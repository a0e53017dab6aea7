#include "rewrite/PageUnderEdit.h"

#include "core/Text.h"
#include "rewrite/LazyImages.h"
#include "rewrite/ShieldedPage.h"

#include <algorithm>
#include <iterator>

namespace kestrim {
namespace {

// A piece is cut at the first tag end after this many characters: few enough pieces to keep
// small, short enough that a window stays near the size of the tags it needs.
constexpr std::size_t pieceLength = 512;
// A reference longer than this is looked for in every piece (no file name is that long); it keeps
// the walk over the page linear in its length.
constexpr std::size_t longestIndexed = 1024;
constexpr std::uint64_t hashBase = 1000003;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }
bool isQuote(char c) { return c == '"' || c == '\''; }
bool endsValue(char c) { return isQuote(c) || isBlank(c) || c == '>'; }

std::uint64_t keyOf(std::size_t length, std::uint64_t hash) { return hash * 31 + length; }

std::uint64_t hashOf(std::string_view lowered) {
    std::uint64_t hash = 0;
    for (const char c : lowered)
        hash = hash * hashBase + static_cast<unsigned char>(c);
    return hash;
}

// Calls found(start, end) for every stretch of the text that may be a whole attribute value (see
// isWholeAttributeValue) no longer than `longest`, with the hash of its lowered characters: from
// the first character after "=" and blanks, or after "=", blanks, a quote and blanks, to a quote,
// a blank, a ">" or the end of the text. A stretch never runs past a ">", so each "=" costs at
// most `longest` steps.
template <typename Found>
void forEachValueStretch(std::string_view text, std::size_t longest, bool endIsValueEnd, Found&& found) {
    const auto walkFrom = [&](std::size_t start) {
        std::uint64_t hash = 0;
        for (std::size_t end = start;; ++end) {
            const bool atEnd = end == text.size();
            if (end > start && (atEnd ? endIsValueEnd : endsValue(text[end])))
                found(end - start, hash);
            if (atEnd || end - start >= longest || text[end] == '>')
                return;
            hash = hash * hashBase + static_cast<unsigned char>(lowerAscii(text[end]));
        }
    };
    for (std::size_t equals = text.find('='); equals != npos; equals = text.find('=', equals + 1)) {
        std::size_t start = equals + 1;
        while (start < text.size() && isBlank(text[start]))
            ++start;
        walkFrom(start);
        if (start < text.size() && isQuote(text[start])) {
            ++start;
            while (start < text.size() && isBlank(text[start]))
                ++start;
            walkFrom(start);
        }
    }
}

} // namespace

PageUnderEdit::PageUnderEdit(std::string page, const std::vector<std::string>& references) {
    std::string searched = ShieldedPage(page).searched();
    std::replace(searched.begin(), searched.end(), '\0', '\1');
    for (std::size_t start = 0; start < page.size();) {
        const std::size_t close = searched.find('>', std::min(start + pieceLength, page.size()) - 1);
        const std::size_t end = close == npos ? page.size() : close + 1;
        pages_.push_back(page.substr(start, end - start));
        searched_.push_back(searched.substr(start, end - start));
        start = end;
    }
    for (const std::size_t tag : leadingImgTags(searched)) {
        std::size_t piece = 0, end = 0;
        while (end + searched_[piece].size() <= tag)
            end += searched_[piece++].size();
        if (leading_.empty() || leading_.back() != piece)
            leading_.push_back(piece);
    }
    for (const std::string& reference : references) {
        if (reference.empty() || reference.size() > longestIndexed || isBlank(reference.front()))
            continue;
        std::string lowered = lowerCopy(reference);
        if (!piecesOf_.try_emplace(lowered).second)
            continue;
        longestLearnt_ = std::max(longestLearnt_, lowered.size());
        learnt_[keyOf(lowered.size(), hashOf(lowered))].push_back(std::move(lowered));
    }
    if (!learnt_.empty())
        for (std::size_t piece = 0; piece < searched_.size(); ++piece)
            learnPiece(piece);
}

void PageUnderEdit::learnPiece(std::size_t piece) {
    const bool last = piece + 1 == searched_.size();
    forEachValueStretch(searched_[piece], longestLearnt_, last, [&](std::size_t length, std::uint64_t hash) {
        const auto found = learnt_.find(keyOf(length, hash));
        if (found == learnt_.end())
            return;
        for (const std::string& reference : found->second) {
            std::vector<std::size_t>& pieces = piecesOf_[reference];
            const auto at = std::lower_bound(pieces.begin(), pieces.end(), piece);
            if (at == pieces.end() || *at != piece)
                pieces.insert(at, piece);
        }
    });
}

PageUnderEdit::Window PageUnderEdit::window(std::string_view reference) const {
    Window window;
    const auto learnt = piecesOf_.find(lowerCopy(reference));
    if (learnt == piecesOf_.end()) {
        for (std::size_t piece = 0; piece < pages_.size(); ++piece)
            window.pieces.push_back(piece);
    } else {
        std::set_union(leading_.begin(), leading_.end(), learnt->second.begin(), learnt->second.end(),
                       std::back_inserter(window.pieces));
    }
    for (const std::size_t piece : window.pieces) {
        if (piece != window.pieces.front()) {
            window.page += '\0';
            window.searched += '\0';
        }
        window.page += pages_[piece];
        window.searched += searched_[piece];
    }
    return window;
}

void PageUnderEdit::putBack(const Window& window, std::string_view page, std::string_view searched) {
    std::size_t start = 0;
    for (const std::size_t piece : window.pieces) {
        const std::size_t nul = std::min(searched.find('\0', start), searched.size());
        pages_[piece].assign(page.substr(start, nul - start));
        searched_[piece].assign(searched.substr(start, nul - start));
        start = nul + 1;
        if (!learnt_.empty())
            learnPiece(piece);
    }
}

std::string PageUnderEdit::text() const {
    std::size_t length = 2 * lineEnds_;
    for (const std::string& piece : pages_)
        length += piece.size();
    std::string text;
    text.reserve(length);
    for (const std::string& piece : pages_)
        text += piece;
    for (std::size_t i = 0; i < lineEnds_; ++i)
        text += "\r\n";
    return text;
}

} // namespace kestrim
