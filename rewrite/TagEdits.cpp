/*
 * Finds places where a reference stands as a whole attribute value and edits the page text around
 * them. In editOccurrences, ValueScanner yields the positions from left to right, the find helpers
 * and LowsrcTags tell which tag each one lies in, and Splicer assembles the new page. These
 * helpers remember how far they have come, so they must be asked in order of position; that keeps
 * the whole pass linear. They hold views, so the texts must outlive them. Positions refer to the
 * original text, except those in page.values, which refer to the edited one. The insert functions
 * instead change a string in place.
 */
#include "rewrite/TagEdits.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "platform/PathCompare.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace kestrim {
namespace {

std::string wholeNumber(double value) { return std::to_string(roundHalfEven(value)); }

// The leading blank parts the attribute from what stands before it. A sizeOnDisk of 2048 is
// written as 2k.
std::string altAttribute(std::string_view link, const ImageFacts& facts) {
    const std::string kilobytes = wholeNumber(static_cast<double>(facts.sizeOnDisk) / 1024.0);
    return " ALT=\"" + fileNamePart(link) + " " + kilobytes + "k\"";
}

std::string lowsrcAttribute(std::string_view link) { return " LOWSRC=\"" + std::string(link) + "\""; }

// Looks for the first tag end at or after the position; when there is none, the text stays
// unchanged and the result is false.
bool insertBeforeTagEnd(std::string& text, std::size_t position, const std::string& attribute) {
    const std::size_t end = text.find('>', position);
    if (end == npos)
        return false;
    text.insert(end, attribute);
    return true;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }
bool isQuote(char c) { return c == '"' || c == '\''; }
bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// The whole-attribute-value occurrences of a value, left to right, in time linear in the text:
// Knuth-Morris-Pratt (on lowered characters when the case is folded), and the characters before a
// match tracked on the way rather than searched back for.
class ValueScanner {
public:
    // Matching starts at `from`, but the tracking of earlier characters starts at 0, so an equals
    // sign or quote before `from` still counts.
    ValueScanner(std::string_view text, std::string_view value, std::size_t from, ReferenceCase letterCase)
        : text_(text), fold_(letterCase == ReferenceCase::Folded),
          sought_(fold_ ? lowerCopy(value) : std::string(value)), border_(sought_.size(), 0), at_(from) {
        // border_[i] is the length of the longest proper prefix of the sought value that also ends
        // at i; for "abab" the entries are 0, 0, 1, 2. After a mismatch, matching goes on from
        // that prefix without rereading the text.
        for (std::size_t i = 1, k = 0; i < sought_.size(); ++i) {
            while (k > 0 && sought_[i] != sought_[k])
                k = border_[k - 1];
            if (sought_[i] == sought_[k])
                ++k;
            border_[i] = k;
        }
    }

    // The next occurrence; npos when there is none.
    std::size_t next() {
        // An empty value matches nowhere; the code below needs at least one entry in border_.
        if (sought_.empty())
            return npos;
        while (at_ < text_.size()) {
            const char c = fold_ ? lowerAscii(text_[at_]) : text_[at_];
            ++at_;
            while (matched_ > 0 && c != sought_[matched_])
                matched_ = border_[matched_ - 1];
            if (c == sought_[matched_])
                ++matched_;
            if (matched_ < sought_.size())
                continue;
            // Falling back before the match is judged keeps matched_ below the value's length,
            // which the index into sought_ above relies on, and lets an overlapping match be found
            // next.
            matched_ = border_[matched_ - 1];
            const std::size_t start = at_ - sought_.size();
            if (wholeValue(start))
                return start;
        }
        return npos;
    }

private:
    // Accepts a value that follows an equals sign, with or without a quote between them, and ends
    // at a quote, a blank, a tag end or the end of the text. Blanks before the value and around
    // the opening quote are passed over. In SRC="pics/a.gif" the value a.gif is rejected, because
    // a slash stands before it.
    bool wholeValue(std::size_t start) {
        const std::size_t end = start + sought_.size();
        if (end < text_.size() && !isQuote(text_[end]) && !isBlank(text_[end]) && text_[end] != '>')
            return false;
        // Match starts only increase, so tracking picks up where the last call stopped. A match
        // rejected for its ending leaves its stretch to the next call.
        for (; tracked_ < start; ++tracked_) {
            if (!isBlank(text_[tracked_])) {
                solidBefore_ = lastSolid_;
                lastSolid_ = tracked_;
            }
        }
        if (lastSolid_ == npos)
            return false;
        if (isQuote(text_[lastSolid_]))
            return solidBefore_ != npos && text_[solidBefore_] == '=';
        return text_[lastSolid_] == '=';
    }

    std::string_view text_;
    // The order of these members matters: sought_ is initialised from fold_, and border_ takes its
    // size from sought_.
    bool fold_;
    std::string sought_;
    std::vector<std::size_t> border_;
    std::size_t at_;
    std::size_t matched_ = 0;
    std::size_t tracked_ = 0;       // the characters before it have been tracked
    std::size_t lastSolid_ = npos;  // the last non-blank character before tracked_
    std::size_t solidBefore_ = npos; // the non-blank character before that one
};

// The first `c` at or after a position, for positions that never decrease: linear over all calls.
class ForwardFind {
public:
    ForwardFind(std::string_view text, char c) : text_(text), c_(c) {}
    std::size_t atOrAfter(std::size_t from) {
        // The last result holds as long as it is not before the new position. A result of npos
        // holds for good, since later positions cannot find more.
        if (!searched_ || (found_ != npos && found_ < from)) {
            found_ = text_.find(c_, from);
            searched_ = true;
        }
        return found_;
    }

private:
    std::string_view text_;
    char c_;
    bool searched_ = false;
    std::size_t found_ = npos;
};

// The last `c` before a position, for positions that never decrease: linear over all calls.
class BackwardFind {
public:
    BackwardFind(std::string_view text, char c) : text_(text), c_(c) {}
    std::size_t before(std::size_t position) {
        // The character at the position itself is not looked at, so the result lies strictly
        // before it.
        for (; seen_ < position && seen_ < text_.size(); ++seen_)
            if (text_[seen_] == c_)
                found_ = seen_;
        return found_;
    }

private:
    std::string_view text_;
    char c_;
    std::size_t seen_ = 0;
    std::size_t found_ = npos;
};

// The tag opened at `open` ("<" and its name) is a picture tag.
bool opensPictureTag(std::string_view text, std::size_t open) {
    if (open == npos)
        return false;
    // The name ends at the first character that cannot belong to one. A closing tag has a slash
    // there, which gives an empty name and so no picture tag. BODY counts because it can name a
    // background picture.
    std::size_t end = open + 1;
    while (end < text.size() && isNameChar(text[end]))
        ++end;
    const std::string_view name = text.substr(open + 1, end - open - 1);
    return equalsNoCase(name, "img") || equalsNoCase(name, "body");
}

// Where the page already holds a LOWSRC attribute: the name, blanks, "=".
std::vector<std::size_t> lowsrcAttributes(std::string_view text) {
    std::vector<std::size_t> found;
    constexpr std::string_view name = "lowsrc";
    for (std::size_t at = findNoCase(text, name); at != npos; at = findNoCase(text, name, at + name.size())) {
        // Part of a longer name, such as data-lowsrc, is not the attribute.
        if (at > 0 && isNameChar(text[at - 1]))
            continue;
        std::size_t after = at + name.size();
        while (after < text.size() && isBlank(text[after]))
            ++after;
        if (after < text.size() && text[after] == '=')
            found.push_back(at);
    }
    return found;
}

// Whether the tag of each occurrence, from the nearest "<" before it to the nearest ">" after it,
// holds a LOWSRC attribute, one already in the page or one this walk inserted.
class LowsrcTags {
public:
    explicit LowsrcTags(std::string_view text)
        : text_(text), attributes_(lowsrcAttributes(text)), tagStart_(text, '<'), tagEnd_(text, '>') {}

    bool tagHoldsOne(std::size_t position) {
        const std::size_t open = tagStart_.before(position);
        const std::size_t start = open == npos ? 0 : open;
        const std::size_t close = tagEnd_.atOrAfter(position + 1);
        const std::size_t end = close == npos ? text_.size() : close;
        // An insertion at or after the start of this tag was made for an earlier occurrence in the
        // same tag. The latest insertion is enough to know, as earlier ones lie further left.
        if (inserted_ != npos && inserted_ >= start)
            return true;
        // Attributes before this tag can be dropped for good, because tag starts never move back.
        while (nextAttribute_ < attributes_.size() && attributes_[nextAttribute_] < start)
            ++nextAttribute_;
        return nextAttribute_ < attributes_.size() && attributes_[nextAttribute_] <= end;
    }
    // Takes a position in the original text, not in the edited page, so that it compares with the
    // tag starts.
    void insertedAt(std::size_t position) { inserted_ = position; }

private:
    std::string_view text_;
    std::vector<std::size_t> attributes_;
    std::size_t nextAttribute_ = 0;
    std::size_t inserted_ = npos;
    BackwardFind tagStart_;
    ForwardFind tagEnd_;
};

// The edited page built left to right from the original text: copied stretches, texts put in at a
// position, and texts waiting for a later position (ALT before a tag's ">").
class Splicer {
public:
    explicit Splicer(std::string_view source) : source_(source) { out_.reserve(source.size()); }

    // Copies the source up to the position, putting in the waiting texts that belong there.
    void copyTo(std::size_t limit) {
        // Texts waiting exactly at the limit go in too, ahead of whatever the caller puts there
        // next.
        while (nextWaiting_ < waiting_.size() && waiting_[nextWaiting_].first <= limit) {
            const auto& [at, text] = waiting_[nextWaiting_++];
            copySourceTo(at);
            out_ += text;
        }
        copySourceTo(limit);
    }
    void put(std::string_view text) { out_ += text; }
    std::size_t size() const { return out_.size(); }
    // Source between the cursor and the position is left out of the result; this is how a replaced
    // reference disappears.
    void skipTo(std::size_t position) { cursor_ = std::max(cursor_, position); }
    // Positions must not decrease from call to call, since copyTo takes the waiting texts in the
    // order they came.
    void putLater(std::size_t position, std::string text) { waiting_.emplace_back(position, std::move(text)); }
    // Gives the buffer away, so it is the last call on a Splicer.
    std::string finish() {
        copyTo(source_.size());
        return std::move(out_);
    }

private:
    void copySourceTo(std::size_t position) {
        // A position already passed copies nothing, and the cursor never moves back, so no source
        // is written twice.
        if (position > cursor_)
            out_.append(source_.substr(cursor_, position - cursor_));
        cursor_ = std::max(cursor_, position);
    }

    std::string_view source_;
    std::string out_;
    std::size_t cursor_ = 0;
    std::vector<std::pair<std::size_t, std::string>> waiting_;
    std::size_t nextWaiting_ = 0;
};

} // namespace

// Applies the rule of ValueScanner::wholeValue to one given place by looking backwards. In
// SRC="a.gif" with position 5 and length 5, a quote stands at 10 and another at 4, and the equals
// sign at 3 makes it true.
bool isWholeAttributeValue(std::string_view text, std::size_t position, std::size_t length) {
    const std::size_t end = position + length;
    if (end > text.size())
        return false;
    if (end < text.size() && !isQuote(text[end]) && !isBlank(text[end]) && text[end] != '>')
        return false;
    std::size_t before = position;
    while (before > 0 && isBlank(text[before - 1]))
        --before;
    if (before > 0 && isQuote(text[before - 1])) {
        --before;
        while (before > 0 && isBlank(text[before - 1]))
            --before;
    }
    return before > 0 && text[before - 1] == '=';
}

ReferenceCase hostReferenceCase() {
    return platform::pathCompareFolds() ? ReferenceCase::Folded : ReferenceCase::Exact;
}

// Each call builds a new scanner, which prepares the value again and tracks the text from its
// start. A walk over many occurrences is cheaper with one scanner, as in findPictureValue.
std::size_t findAttributeValue(std::string_view text, std::string_view value, std::size_t from,
                               ReferenceCase letterCase) {
    return ValueScanner(text, value, from, letterCase).next();
}

// Position 0 has nothing before it and would wrap in the subtraction. For a single place a direct
// backward search does, without the ordered helpers.
bool inPictureTag(std::string_view text, std::size_t position) {
    return position > 0 && position <= text.size() && opensPictureTag(text, text.rfind('<', position - 1));
}

std::size_t findPictureValue(std::string_view text, std::string_view value, std::size_t from,
                             ReferenceCase letterCase) {
    ValueScanner occurrences(text, value, from, letterCase);
    BackwardFind tagStart(text, '<');
    // Occurrences in other tags, such as a link's HREF, are passed over until one lies in a
    // picture tag.
    for (std::size_t p = occurrences.next(); p != npos; p = occurrences.next())
        if (opensPictureTag(text, tagStart.before(p)))
            return p;
    return npos;
}

std::string enclosingTag(std::string_view text, std::size_t position) {
    if (position == 0 || position >= text.size())
        return {};
    const std::size_t open = text.rfind('<', position - 1);
    // The character at the position is taken as part of the tag, so a tag end standing right there
    // is not the one found.
    const std::size_t close = text.find('>', position + 1);
    if (open == npos || close == npos)
        return {};
    return std::string(text.substr(open, close - open + 1));
}

std::string sizeAttribute(std::string_view name, const ImageFacts& facts) {
    // A name other than HEIGHT, in either case, gets the width; a width of 120 under the name
    // WIDTH gives WIDTH=120 after a blank.
    const double value = equalsNoCase(name, "HEIGHT") ? facts.height : facts.width;
    return " " + std::string(name) + "=" + wholeNumber(value);
}

// Text from the tag's end on moves right, so positions found there earlier no longer hold after a
// successful insertion.
bool insertSizeAttribute(std::string& text, std::size_t position, std::string_view name, const ImageFacts& facts) {
    return insertBeforeTagEnd(text, position, sizeAttribute(name, facts));
}

bool insertAltAttribute(std::string& text, std::string_view link, std::size_t position, const ImageFacts& facts) {
    return insertBeforeTagEnd(text, position, altAttribute(link, facts));
}

EditedPage editOccurrences(std::string_view text, const PassEdits& pass, std::string_view shown) {
    EditedPage page;
    // Occurrences are sought in `text`, but the result is built from `shown`. Offsets carry over
    // only between texts of equal length, so otherwise `text` serves as both.
    if (shown.size() != text.size())
        shown = text;
    const std::size_t length = pass.reference.size();
    ValueScanner occurrences(text, pass.reference, 0, pass.letterCase);
    Splicer out(shown);
    ForwardFind tagEnd(text, '>');
    BackwardFind tagStart(text, '<');
    LowsrcTags lowsrcTags(text);
    const std::string inserted =
        pass.edit == OccurrenceEdit::Lowsrc ? lowsrcAttribute(pass.link) : altAttribute(pass.link, pass.facts);
    std::size_t next = 0; // the search goes on after what was put in for the last occurrence
    for (std::size_t p = occurrences.next(); p != npos; p = occurrences.next()) {
        // Skips a match that overlaps the last one handled, and one whose characters differ in
        // `shown`, where the edit would hit something else. Neither is counted.
        if (p < next || shown.substr(p, length) != text.substr(p, length))
            continue;
        // Counted before the edit is decided: a LOWSRC pass also counts occurrences outside
        // picture tags or in tags that already hold the attribute, so occurrences can exceed
        // edited.
        ++page.occurrences;
        next = p + length;
        const bool picture = opensPictureTag(text, tagStart.before(p));
        if (pass.edit == OccurrenceEdit::Lowsrc && picture && !lowsrcTags.tagHoldsOne(p)) {
            // The new attribute goes behind a closing double quote. In SRC="a.gif" the value
            // starts at 5 and ends before 10, the quote stands at 10, and the attribute goes in at
            // 11.
            std::size_t at = p + length;
            if (at < text.size() && text[at] == '"')
                ++at;
            // Copying up to the value first makes out.size() its offset in the edited page, with
            // the shifts of earlier edits included.
            out.copyTo(p);
            page.values.push_back({out.size(), length});
            out.copyTo(at);
            out.put(inserted);
            lowsrcTags.insertedAt(at);
            next = at;
            ++page.edited;
        } else if (pass.edit == OccurrenceEdit::Replace) {
            if (pass.addAlt && picture) {
                // The tag's ">": a ">" inside the reference itself is not its end.
                std::size_t close = tagEnd.atOrAfter(p);
                if (close != npos && close < p + length)
                    close = tagEnd.atOrAfter(p + length);
                if (close != npos)
                    out.putLater(close, inserted);
            }
            out.copyTo(p);
            // The recorded length is that of the new link, which may differ from the old
            // reference; skipTo below then drops the old one.
            page.values.push_back({out.size(), pass.link.size()});
            out.put(pass.link);
            out.skipTo(p + length);
            ++page.edited;
        }
    }
    // Copies the rest of the page and puts in ALT texts still waiting after the last occurrence.
    page.text = out.finish();
    return page;
}

} // namespace kestrim
