#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Text edits of the image tags in a page. Positions are 0-based offsets into the page text: the
// position of a reference is where its first character stands.
namespace kestrim {

// The facts of an image that go into its tag.
struct ImageFacts {
    double width = 0;
    double height = 0;
    std::int64_t sizeOnDisk = 0;
};

// The reference at the position counts as a whole attribute value: before it an equals sign, blanks and
// at most one quote; after it a quote, a blank, ">" or the end of the text.
bool isWholeAttributeValue(std::string_view text, std::size_t position, std::size_t length);

// How a reference in a page is told from another: with or without regard to letter case.
enum class ReferenceCase { Folded, Exact };
// As this host tells file names apart (platform::pathCompareFolds): where a.jpg and A.jpg are two
// files, a reference to the one is not taken for the other.
ReferenceCase hostReferenceCase();

// The first occurrence at or after `from` of the value that is a whole attribute value; npos when
// there is none. So logo.gif is not found inside biglogo.gif.
std::size_t findAttributeValue(std::string_view text, std::string_view value, std::size_t from = 0,
                               ReferenceCase letterCase = ReferenceCase::Folded);

// The tag that holds the position is one that shows a picture: IMG, or BODY with its background.
// A link to a picture (A HREF) or any other tag that names the file is none.
bool inPictureTag(std::string_view text, std::size_t position);
// The first occurrence at or after `from`, as findAttributeValue finds them, that is in a picture
// tag; npos when there is none.
std::size_t findPictureValue(std::string_view text, std::string_view value, std::size_t from,
                             ReferenceCase letterCase);

// From the nearest "<" before the position to the nearest ">" after it, both included; "" when
// either is missing.
std::string enclosingTag(std::string_view text, std::size_t position);

// " HEIGHT=h" or " WIDTH=w", as insertSizeAttribute puts it in.
std::string sizeAttribute(std::string_view name, const ImageFacts& facts);

// Inserts " HEIGHT=h" or " WIDTH=w" just before the first ">" at or after the position.
// False (text unchanged) when there is no such ">".
bool insertSizeAttribute(std::string& text, std::size_t position, std::string_view name, const ImageFacts& facts);

// Inserts ' ALT="<file name of link> <size>k"' just before the first ">" at or after the position.
bool insertAltAttribute(std::string& text, std::string_view link, std::size_t position, const ImageFacts& facts);

// What one pass does to every occurrence of a reference in a page.
// Only picture tags (inPictureTag) get picture attributes: a link's target may change, nothing more.
enum class OccurrenceEdit {
    None,    // nothing
    Lowsrc,  // ' LOWSRC="link"' right after the reference (after its closing double quote when
             // one follows) in a picture tag, unless the occurrence's tag already holds a LOWSRC
             // attribute
    Replace, // the reference replaced by the link, and ALT added to its picture tag when asked
};

struct PassEdits {
    OccurrenceEdit edit = OccurrenceEdit::None;
    std::string_view reference;
    std::string_view link;
    bool addAlt = false; // Replace: ALT before the first ">" at or after each occurrence
    ImageFacts facts;
    ReferenceCase letterCase = ReferenceCase::Folded; // how the reference is found
};

// Where an edited occurrence's value stands in the edited text.
struct EditedValue {
    std::size_t position = 0;
    std::size_t length = 0;
};

struct EditedPage {
    std::string text;
    std::size_t occurrences = 0; // occurrences visited, edited or not
    std::size_t edited = 0;
    std::vector<EditedValue> values; // the edited occurrences, left to right
};

// Edits the occurrences of the reference that are whole attribute values, from the first on; the
// search for the next one starts after what was put in for the current one. One walk over the
// text: the time grows with the length of the page, not with the number of occurrences.
// `shown`, when given, is the page as it is written, of the same length as `text`, which is the
// same page with its commented-out markup blanked (ShieldedPage): the places are found in `text`,
// the edited page is made from `shown`, and an occurrence that runs into a comment is none.
EditedPage editOccurrences(std::string_view text, const PassEdits& pass, std::string_view shown = {});

} // namespace kestrim
