#pragma once
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace kestrim::scan {

// A text beside its twin with ASCII letters lowered. Every search of the scan ignores case, and
// an exact search of the twin finds the same positions far faster than comparing letter by
// letter; values are still cut from the text itself.
class FoldedText {
  public:
    explicit FoldedText(std::string_view text);
    // The twin is made in `twin`, whose room a caller can reuse from page to page; it must
    // outlive this object and stay unchanged meanwhile.
    FoldedText(std::string_view text, std::string& twin);
    // The twin may live inside the object: it stays where it was made.
    FoldedText(const FoldedText&) = delete;
    FoldedText& operator=(const FoldedText&) = delete;
    std::string_view text() const { return text_; }
    std::string_view lowered() const { return lowered_; }
    std::size_t size() const { return text_.size(); }

    // Position of the sought text (any case) at or after `from`, before `end`; npos if none.
    std::size_t find(std::string_view sought, std::size_t from = 0,
                     std::size_t end = std::string_view::npos) const;
    // find for a sought text that is in lower case already.
    std::size_t findLowered(std::string_view sought, std::size_t from = 0,
                            std::size_t end = std::string_view::npos) const;
    // The part [from, from + length) as a text of its own.
    FoldedText part(std::size_t from, std::size_t length) const;

  private:
    FoldedText(std::string_view text, std::string_view lowered) : text_(text), lowered_(lowered) {}
    std::string_view text_;
    std::string_view lowered_;
    std::string owned_; // the twin, unless this is a part of another text
};

} // namespace kestrim::scan
