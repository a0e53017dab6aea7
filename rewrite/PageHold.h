#pragma once
#include "core/SlimOptions.h"
#include "rewrite/RunContext.h"
#include "rewrite/PageUnderEdit.h"
#include "rewrite/TagRewrite.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrim {

// The output page that an automatic pass is editing, held between the edits of the pictures on it.
// A pass edits a page once for every picture it shows, and writing each edit through a temporary
// file and a rename over the last one costs far more than the edit itself. So the first edit of a
// page is written at once (a page that cannot be written says so at its first picture), and the
// edits of the pictures that follow it on the same page are held and written together: when the
// pass moves on to another row, when a file is about to be written where the page is, at the end
// of the pass, and when the hold ends. A picture whose edit is held counts as converted once its
// page has been written. A pass stopped in the middle of a page puts the page back as it stood
// before the pass edited it, so that no page is left half rewritten.
class PageHold {
public:
    explicit PageHold(RunContext& run) : run_(run) {}
    ~PageHold();
    PageHold(const PageHold&) = delete;
    PageHold& operator=(const PageHold&) = delete;

    // The page under edit at `output`, as its file will be once written, when the hold holds it.
    PageUnderEdit* heldPage(const std::string& output);
    // Whether an edit of `output` is to be held: the page was written earlier in this hold.
    bool holds(const std::string& output) const;
    // The page was just written, as `edited` stands, for the picture of a row of `page` (`before`:
    // the file as it was); its next edits are made on `edited` and held.
    void written(const std::string& output, const std::string& page, PageUnderEdit edited, std::string before,
                 const std::string& original, const PlacedImage& placed, PassKind pass);
    // The held page was edited for a picture: the picture's conversion counts once it is written.
    void hold(const std::string& original, const PlacedImage& placed, PassKind pass);

    // Writes what is held, unless the next row is an image of the same page.
    void writeUnlessNextIs(const std::string& page, bool image);
    // Writes what is held when `path` is the held page, before another file is written there.
    void writeIfAt(const std::string& path);
    // Writes what is held: the held pictures count as converted, or on failure PageNotAltered is told.
    void write();
    // Puts the page the pass is in back as it was before the pass first edited it, and takes back
    // the files that its pictures' conversions made where there were none: none of them counts as
    // converted any more. Nothing when the pass has finished every page it edited.
    void revert();

private:
    struct Conversion {
        std::string original;
        PlacedImage placed;
        PassKind pass;
        std::string countedBefore; // what the picture's record held for the pass before
    };
    // The page the pass is in, as it was before the pass's first edit, and its conversions so far.
    struct Undo {
        std::string page;
        std::string output;
        std::string before;
        std::vector<Conversion> conversions;
    };
    Conversion conversion(const std::string& original, const PlacedImage& placed, PassKind pass) const;
    void clear();

    RunContext& run_;
    std::string output_; // the page written in this hold, or ""
    std::string page_;   // the page (of the site) whose output it is
    std::optional<PageUnderEdit> edited_;
    bool changed_ = false; // edited since it was written
    std::vector<Conversion> held_;
    Undo undo_;
};

} // namespace kestrim
