#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kestrim {

// The output page that a pass edits once for every picture it shows. Searching and copying the
// whole page for each picture made a page of thousands of pictures take time in its length times
// its pictures; this page is kept in pieces instead, and the edit for one picture takes only the
// pieces that may show its reference: a page is edited in time linear in its length.
//
// Each piece ends just after a tag's ">" outside the comments that hide markup, so a tag and its
// values never span two pieces. The pieces that may show a reference are learnt in one walk over
// the page for the references given when it is taken up (the pictures to come), and again for
// every piece an edit puts back; any other reference is looked for in every piece.
//
// The page is kept twice, as ShieldedPage does: as it is written, and as it is searched, with the
// comments that hide markup blanked out (and a nul byte of the page read as another control
// character, since nul bytes part the pieces of a window).
class PageUnderEdit {
public:
    PageUnderEdit(std::string page, const std::vector<std::string>& references);

    // The pieces that may show a reference, in page order, joined by nul bytes: the pieces of the
    // page's first IMG tags come along, so that a tag of the window is among the page's first IMG
    // tags exactly when it is among the window's.
    struct Window {
        std::string page;
        std::string searched;
        std::vector<std::size_t> pieces;
    };
    Window window(std::string_view reference) const;

    // Puts the window's pieces back as edited: the two texts of the same length, still parted by
    // the window's nul bytes (edits never add or remove one).
    void putBack(const Window& window, std::string_view page, std::string_view searched);

    // The line ends after the page: every write of a picture's edit added one.
    void addLineEnds(std::size_t count) { lineEnds_ += count; }

    // The whole page as it is written.
    std::string text() const;

private:
    void learnPiece(std::size_t piece);

    std::vector<std::string> pages_;
    std::vector<std::string> searched_;
    std::vector<std::size_t> leading_; // the pieces of the page's first IMG tags
    std::size_t lineEnds_ = 0;

    // The pieces that may show each reference learnt, by its lowered text; and the references
    // learnt by their length and hash, which the walk over a piece looks up.
    std::unordered_map<std::string, std::vector<std::size_t>> piecesOf_;
    std::unordered_map<std::uint64_t, std::vector<std::string>> learnt_;
    std::size_t longestLearnt_ = 0;
};

} // namespace kestrim
