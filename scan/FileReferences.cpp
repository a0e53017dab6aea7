/*
 * Finds the files that markup or a stylesheet refers to. fileReferences goes through the text tag
 * by tag, readAttributes splits each tag, and pushElementValues picks the values that name files,
 * with style text going through pushStyleReferences. localFilePaths then cuts each reference down
 * to a local path and adds its percent-decoded form. The results are candidates in the order
 * found: repeats stay in, and nothing here looks at the disk.
 */
#include "scan/FileReferences.h"

#include "core/Text.h"

#include <algorithm>
#include <array>

namespace kestrim::scan {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
// The cast matters where char is signed: bytes from 0x80 up would otherwise be negative and count
// as control characters.
bool isControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isNameChar(char c) { return isAsciiLetter(c) || (c >= '0' && c <= '9'); }

// The blanks of HTML, which surround a value as written.
constexpr std::string_view htmlBlanks = " \t\n\r\f";

// Adds one value, trimmed, unless nothing is left of it. Of the character references only the
// ampersand's is decoded; others stay as written.
void push(std::vector<std::string>& out, std::string_view value) {
    value = trimmed(value, htmlBlanks);
    if (value.empty())
        return;
    std::string text(value);
    replaceAll(text, "&amp;", "&");
    out.push_back(std::move(text));
}

// Pieces of a list value (ARCHIVE, PARAM values, SRCSET) split at commas and, where asked, blanks.
void pushPieces(std::vector<std::string>& out, std::string_view value, bool blanksSeparate) {
    std::size_t from = 0;
    // The bound includes the size itself, so a value ending in a separator gives one more, empty
    // piece, which push drops. from then steps past the size and ends the loop.
    while (from <= value.size()) {
        std::size_t to = from;
        while (to < value.size() && value[to] != ',' && !(blanksSeparate && isBlank(value[to])))
            ++to;
        push(out, value.substr(from, to - from));
        from = to + 1;
    }
}

// url(...) and @import "..." of a stylesheet or a STYLE value.
void pushStyleReferences(std::vector<std::string>& out, std::string_view css) {
    for (std::size_t at = findNoCase(css, "url("); at != npos; at = findNoCase(css, "url(", at + 4)) {
        std::size_t from = at + 4;
        while (from < css.size() && isBlank(css[from]))
            ++from;
        std::size_t to;
        if (from < css.size() && (css[from] == '"' || css[from] == '\'')) {
            to = css.find(css[from], from + 1);
            ++from;
        } else {
            to = css.find(')', from);
        }
        // Without a closing quote or parenthesis the rest of the text is taken as the value.
        push(out, css.substr(from, to == npos ? npos : to - from));
    }
    // An @import written with url(...) was already found by the loop above, so only a quoted name
    // right after the blanks is taken here.
    for (std::size_t at = findNoCase(css, "@import"); at != npos; at = findNoCase(css, "@import", at + 7)) {
        std::size_t from = at + 7;
        while (from < css.size() && isBlank(css[from]))
            ++from;
        if (from < css.size() && (css[from] == '"' || css[from] == '\'')) {
            const std::size_t to = css.find(css[from], from + 1);
            push(out, css.substr(from + 1, to == npos ? npos : to - from - 1));
        }
    }
}

// One attribute of a tag. The value is a view into the text being read, so that text must outlive
// it; it is empty for an attribute without "=".
struct Attribute {
    std::string name; // lower case
    std::string_view value;
};

// Reads the attributes from `at` (after the tag name) to the tag's closing ">"; returns the
// position after it. A quoted value ends at its closing quote, or at ">" when there is none.
std::size_t readAttributes(std::string_view text, std::size_t at, std::vector<Attribute>& attributes) {
    attributes.clear();
    while (true) {
        // A slash is skipped only between attributes. Inside an unquoted value it stays, so
        // src=a/b.gif is read whole.
        while (at < text.size() && (isBlank(text[at]) || text[at] == '/'))
            ++at;
        if (at >= text.size())
            return text.size();
        if (text[at] == '>')
            return at + 1;
        const std::size_t nameAt = at;
        // A stray "=" gives an empty name here, but the step past it below keeps the loop moving.
        while (at < text.size() && !isBlank(text[at]) && text[at] != '=' && text[at] != '>')
            ++at;
        Attribute attribute{lowerCopy(text.substr(nameAt, at - nameAt)), {}};
        // look runs ahead so that blanks before the "=" are allowed. If no "=" follows, at stays
        // behind the name and the next word starts an attribute of its own.
        std::size_t look = at;
        while (look < text.size() && isBlank(text[look]))
            ++look;
        if (look < text.size() && text[look] == '=') {
            at = look + 1;
            while (at < text.size() && isBlank(text[at]))
                ++at;
            std::size_t end;
            if (at < text.size() && (text[at] == '"' || text[at] == '\'')) {
                const char quote = text[at++];
                end = text.find(quote, at);
                if (end == npos)
                    end = std::min(text.find('>', at), text.size());
                attribute.value = text.substr(at, end - at);
                // Steps over a closing quote. After an unclosed one, at stays on the ">", which
                // the next turn takes as the end of the tag.
                at = end < text.size() && text[end] == quote ? end + 1 : end;
            } else {
                end = at;
                while (end < text.size() && !isBlank(text[end]) && text[end] != '>')
                    ++end;
                attribute.value = text.substr(at, end - at);
                at = end;
            }
        }
        attributes.push_back(std::move(attribute));
    }
}

// A CODE value names a class: "Clock" and "clock.Main" are the files Clock.class and clock/Main.class.
void pushClassFile(std::vector<std::string>& out, std::string_view code) {
    code = trimmed(code);
    // The value as written is a candidate as well, so "clock.Main" gives clock.Main,
    // clock.Main.class and clock/Main.class.
    push(out, code);
    if (code.empty() || endsWithNoCase(code, ".class"))
        return;
    std::string path(code);
    push(out, path + ".class");
    if (path.find('.') == npos)
        return;
    std::replace(path.begin(), path.end(), '.', '/');
    push(out, path + ".class");
}

// Every value found for the element. Applet files (CODE, ARCHIVE, PARAM values) are also taken
// under the element's CODEBASE, where the applet looks for them.
void pushElementValues(std::vector<std::string>& out, const std::string& tag,
                       const std::vector<Attribute>& attributes, std::string_view codebase) {
    // These are matched by attribute name alone, whatever the element.
    static constexpr std::array<std::string_view, 9> plain = {"src",  "lowsrc", "dynsrc", "background", "href",
                                                              "data", "poster", "usemap", "longdesc"};
    std::vector<std::string> appletFiles;
    for (const Attribute& a : attributes) {
        if (std::find(plain.begin(), plain.end(), a.name) != plain.end())
            push(out, a.value);
        else if (a.name == "style")
            pushStyleReferences(out, a.value);
        else if (a.name == "srcset") {
            std::vector<std::string> candidates;
            // Splitting at commas only keeps each file together with its descriptor: "a.jpg 1x,
            // b.jpg 2x" gives "a.jpg 1x" and "b.jpg 2x", and the cut at the first space then
            // leaves a.jpg and b.jpg.
            pushPieces(candidates, a.value, false);
            for (const std::string& candidate : candidates)
                push(out, std::string_view(candidate).substr(0, candidate.find(' ')));
        } else if (a.name == "content" && tag == "meta") {
            // In a refresh value such as "5; URL=next.htm" the rest after "url=" is the page to
            // load.
            const std::size_t url = findNoCase(a.value, "url=");
            if (url != npos)
                push(out, a.value.substr(url + 4));
        } else if (a.name == "code")
            pushClassFile(appletFiles, a.value);
        else if (a.name == "archive" || (a.name == "value" && tag == "param"))
            pushPieces(appletFiles, a.value, a.name == "archive");
    }
    codebase = trimmed(codebase);
    std::string base(codebase);
    // The added slash makes "classes" and "classes/" give the same path, classes/Clock.class.
    if (!base.empty() && base.back() != '/' && base.back() != '\\')
        base += '/';
    for (const std::string& file : appletFiles) {
        out.push_back(file);
        if (!base.empty())
            out.push_back(base + file);
    }
}

} // namespace

std::vector<std::string> fileReferences(std::string_view text, bool stylesheet) {
    std::vector<std::string> out;
    if (stylesheet) {
        pushStyleReferences(out, text);
        return out;
    }
    std::vector<Attribute> attributes;
    std::string codebase; // of the APPLET or OBJECT element in hand
    std::size_t pos = 0;
    while (true) {
        const std::size_t open = text.find('<', pos);
        if (open == npos)
            break;
        std::size_t at = open + 1;
        if (text.substr(at, 3) == "!--") { // markup inside a comment is read as well (conditional comments)
            pos = at + 3;
            continue;
        }
        const bool closing = at < text.size() && text[at] == '/';
        if (closing)
            ++at;
        const std::size_t nameAt = at;
        while (at < text.size() && isNameChar(text[at]))
            ++at;
        // A "<" with no name after it, as in a doctype or a plain comparison, opens no tag. at
        // already lies past it, so the search goes on from there.
        if (at == nameAt) {
            pos = at;
            continue;
        }
        const std::string tag = lowerCopy(text.substr(nameAt, at - nameAt));
        pos = readAttributes(text, at, attributes);
        // The attributes of a closing tag are read only to find where it ends.
        if (closing) {
            if (tag == "applet" || tag == "object")
                codebase.clear();
            continue;
        }
        if (tag == "applet" || tag == "object") {
            // Cleared first, so that an element without a CODEBASE does not take over the one
            // before it. The value then holds for the PARAM elements that follow, until the
            // closing tag.
            codebase.clear();
            for (const Attribute& a : attributes)
                if (a.name == "codebase")
                    codebase = std::string(a.value);
        }
        pushElementValues(out, tag, attributes, codebase);
        if (tag == "style") {
            // Without a closing tag the rest of the text counts as style. Moving pos to the end
            // keeps the style text from being searched for tags.
            const std::size_t end = std::min(findNoCase(text, "</style", pos), text.size());
            pushStyleReferences(out, text.substr(pos, end - pos));
            pos = end;
        }
    }
    return out;
}

// Gives the reference without its query and fragment, or "" when it names no local file.
// "a.htm?x=1#top" gives "a.htm", while "#top" gives "".
std::string localFilePart(std::string_view reference) {
    reference = trimmed(reference);
    if (reference.empty() || std::any_of(reference.begin(), reference.end(), isControl))
        return {};
    if (reference.starts_with("//") || reference.starts_with("\\\\"))
        return {};
    // "scheme:" (http:, mailto:, javascript:, data:, a drive letter) before any separator
    const std::size_t colon = reference.find(':');
    // With no separator at all the search gives npos, which is greater than the colon's position,
    // so "mailto:x" is refused. In "img/a:b.gif" the slash comes first and the reference is kept.
    if (colon != npos && reference.find_first_of("/\\?#") > colon && isAsciiLetter(reference.front()))
        return {};
    const std::size_t cut = reference.find_first_of("?#");
    return std::string(reference.substr(0, cut));
}

// Decodes in a single pass, so "%2541" gives "%41" and not "A". A "%" without two hex digits after
// it is copied as it is.
std::string percentDecoded(std::string_view path) {
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        c = lowerAscii(c);
        return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    std::string out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '%' && i + 2 < path.size() && hex(path[i + 1]) >= 0 && hex(path[i + 2]) >= 0) {
            out += static_cast<char>(hex(path[i + 1]) * 16 + hex(path[i + 2]));
            i += 2;
        } else {
            out += path[i];
        }
    }
    return out;
}

// Takes a plain path, not one already encoded: "%" is not among the kept characters, so "a%20b"
// would become "a%2520b". "#" and "?" are encoded too, which keeps them from starting a fragment
// or a query.
std::string percentEncoded(std::string_view path) {
    static constexpr std::string_view kept = "/-._~!$&'()*+,;=:@";
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (const char c : path) {
        if (isNameChar(c) || kept.find(c) != std::string_view::npos) {
            out += c;
        } else {
            // A signed char above 0x7f would give a negative index into digits.
            const auto byte = static_cast<unsigned char>(c);
            out += '%';
            out += digits[byte >> 4];
            out += digits[byte & 15];
        }
    }
    return out;
}

// Goes by the extension alone, in any letter case, without reading the file.
bool holdsReferences(std::string_view path) {
    for (const std::string_view ext : {".htm", ".html", ".shtml", ".shtm", ".xhtml", ".xht", ".css"})
        if (endsWithNoCase(path, ext))
            return true;
    return false;
}

bool isStylesheet(std::string_view path) { return endsWithNoCase(path, ".css"); }

// Gives each path as written and, right after it, the decoded form where that differs:
// "my%20pic.gif" is followed by "my pic.gif", as the file may bear either name.
std::vector<std::string> localFilePaths(std::string_view text, bool stylesheet) {
    std::vector<std::string> paths;
    for (const std::string& reference : fileReferences(text, stylesheet)) {
        std::string path = localFilePart(reference);
        if (path.empty())
            continue;
        std::string decoded = percentDecoded(path);
        // The decoded form must pass localFilePart unchanged. "http%3A//x" decodes to an address
        // with a scheme, so only the written form is given.
        const bool decodedToo = decoded != path && localFilePart(decoded) == decoded;
        paths.push_back(std::move(path));
        if (decodedToo)
            paths.push_back(std::move(decoded));
    }
    return paths;
}

} // namespace kestrim::scan
