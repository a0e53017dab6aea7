/*
 * Moves two bounds, start_ and end_, over one text. next() finds the name, trims the bounds and
 * reads the value of the first assignment at or after it, which may belong to a later attribute.
 * The caller then has to call continueAfter or continueAfterLineBreak: next() moves start_ itself
 * only when it finds nothing.
 */
#include "scan/AttributeCursor.h"

#include "core/Text.h"

namespace kestrim::scan {

// name_ views the front of assignment_, so assignment_ has to stay declared before it.
AttributeCursor::AttributeCursor(const FoldedText& text, std::string_view name)
    : folded_(text), text_(text.text()), assignment_(lowerCopy(name) + "="),
      name_(std::string_view(assignment_).substr(0, name.size())), end_(text.size()),
      assignmentFrom_(npos), assignmentAt_(npos), valueAt_(npos) {}

bool AttributeCursor::next() {
    if (start_ >= end_ || name_.empty())
        return false;
    at_ = folded_.findLowered(name_, start_, end_);
    if (at_ == npos) {
        start_ = end_;
        return false;
    }
    trimCopy();
    const std::size_t assignment = assignmentAtOrAfter(at_);
    repeats_ = assignment != npos && assignment == valueAt_;
    if (!repeats_)
        readValueAt(assignment);
    return true;
}

// attributeValue trims the copy it is given. Only the copy's ends can hold spaces to trim: the
// end is trimmed once for good, the start again whenever the cut lands on spaces.
void AttributeCursor::trimCopy() {
    lead_ = 0;
    while (start_ + lead_ < end_ && text_[start_ + lead_] == ' ')
        ++lead_;
    while (end_ > start_ + lead_ && text_[end_ - 1] == ' ')
        --end_;
}

std::size_t AttributeCursor::assignmentAtOrAfter(std::size_t from) {
    // A remembered hit serves any later start it does not lie before: found at 50 from 10, it
    // answers for 30 but not for 60.
    const bool known = assignmentFrom_ != npos && assignmentFrom_ <= from &&
                       (assignmentAt_ == npos || assignmentAt_ >= from);
    if (!known) {
        assignmentFrom_ = from;
        assignmentAt_ = folded_.findLowered(assignment_, from, end_);
    }
    return assignmentAt_;
}

void AttributeCursor::readValueAt(std::size_t assignment) {
    valueAt_ = assignment;
    value_.clear();
    if (assignment == npos)
        return;
    value_.assign(attributeValueAt(text_.substr(0, end_), assignment + assignment_.size()));
}

void AttributeCursor::continueAfter(std::size_t valueLength) {
    // With "src" at 10, no lead and a value of 5, the copy resumes at 10 + 1 + 3 + 5 = 19.
    const std::size_t skip = lead_ + 1 + name_.size();
    start_ = (valueLength > end_ || at_ + skip > end_ - valueLength) ? end_ : at_ + skip + valueLength;
}

bool AttributeCursor::continueAfterLineBreak() {
    const std::size_t from = at_ + lead_;
    const std::size_t lineBreak = from < end_ ? text_.substr(0, end_).find("\r\n", from) : npos;
    if (lineBreak == npos) {
        start_ = end_;
        return false;
    }
    start_ = lineBreak + 2;
    return true;
}

} // namespace kestrim::scan
