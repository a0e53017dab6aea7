#pragma once
#include "scan/FoldedText.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrim::scan {

// Walks the attribute values of one text the way the scan loops read a shrinking copy of it: find
// the name, take the value after the first "name=" with attributeValue (which trims spaces off the
// copy), then go on with the copy cut after name and value. The copy is never made: the cursor
// keeps the copy's bounds inside the one text, so a page costs time in proportion to its length.
class AttributeCursor {
  public:
    // The text must outlive the cursor.
    AttributeCursor(const FoldedText& text, std::string_view name);
    // The name is a view of a member.
    AttributeCursor(const AttributeCursor&) = delete;
    AttributeCursor& operator=(const AttributeCursor&) = delete;

    // Finds the name in what is left of the copy and reads the value that goes with it; false
    // when the name no longer occurs.
    bool next();

    // The value attributeValue gives for the current copy (quotes and outer spaces stripped).
    const std::string& value() const { return value_; }
    // The value comes from the same "name=" as the previous step. Recording it again would change
    // nothing, so callers skip the work (a page of many bare names before one long value would
    // otherwise cost the value's length once per name).
    bool repeats() const { return repeats_; }

    // Continues with the copy from the character after p + length of name + valueLength, p being
    // the name's 1-based position in the copy before the trim.
    void continueAfter(std::size_t valueLength);
    // Continues with the copy after the first CR LF at or after the name's position in the trimmed
    // copy; false (and nothing left) when there is none.
    bool continueAfterLineBreak();

  private:
    void trimCopy();
    std::size_t assignmentAtOrAfter(std::size_t from);
    void readValueAt(std::size_t assignment);

    const FoldedText& folded_;
    std::string_view text_;
    std::string assignment_; // the name in lower case followed by "="
    std::string_view name_;  // the name in lower case: the front of assignment_
    std::size_t start_ = 0;  // the copy is text_[start_, end_)
    std::size_t end_ = 0;
    std::size_t at_ = 0;   // name position found in the untrimmed copy
    std::size_t lead_ = 0; // spaces the trim took off the copy's start in this step
    // The first "name=" at or after assignmentFrom_, remembered because the name positions only
    // grow: a later search from a point before it would find it again.
    std::size_t assignmentFrom_;
    std::size_t assignmentAt_;
    std::size_t valueAt_; // the "name=" whose value is in value_
    std::string value_;
    bool repeats_ = false;
};

} // namespace kestrim::scan
