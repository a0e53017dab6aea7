/*
 * Collects image, page and applet references by cutting the text shorter after each match, as the
 * yardstick for the positional scans. The source and link scans share one loop and differ only in
 * the classifier they pass. The applet scan cuts out one applet at a time and hands it to the
 * attribute and parameter loops. Rows go into the target in the order found, and since the tables
 * are compared slot by slot, the order of the calls and the length of each skip are part of the
 * result.
 */
#include "fuzz/LiteralScan.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "scan/Classify.h"

#include <string>

namespace kestrim::fuzz {
namespace {

using scan::Find;

// Mid(text, k) of a 0-based start: the empty text past the end.
std::string from(const std::string& text, std::size_t start) {
    // The skips below can run past the end, where substr would throw.
    return start < text.size() ? text.substr(start) : std::string();
}

// The name matches anywhere, even inside a longer word: "src" is also found in "lowsrc".
void literalScan(const scan::PageTarget& target, std::string_view pageText, std::string_view name,
                 Find (*classify)(std::string_view)) {
    std::string copy(pageText);
    while (true) {
        // The position is taken first because attributeValue may trim the copy.
        const std::size_t p = findNoCase(copy, name);
        if (p == npos)
            return;
        const std::string value = attributeValue(copy, name);
        const Find find = classify(value);
        if (find == Find::Resource)
            scan::addResource(target, value, ResourceKind::Image);
        else if (find == Find::Page)
            scan::addPage(target, value);
        // Skips the name, one separator and the value's length: for src=a.gif that is 3 + 5 + 1 =
        // 9 characters. An empty value still moves past the name, so the loop ends.
        copy = from(copy, p + name.size() + value.size() + 1);
    }
}

// One known extension anywhere lets the whole list through: "a.gif,red" records both a.gif and
// red. A value holding .class is recorded whole and never split at commas.
void literalParamValue(const scan::PageTarget& target, const std::string& value) {
    if (containsNoCase(value, ".class")) {
        scan::addResource(target, value, ResourceKind::Applet);
        return;
    }
    if (containsNoCase(value, "mailto:"))
        return;
    if (!containsNoCase(value, ".gif") && !containsNoCase(value, ".jpg") && !containsNoCase(value, ".jpeg") &&
        !containsNoCase(value, ".au"))
        return;
    std::string rest = value;
    while (true) {
        const std::size_t comma = rest.find(',');
        scan::addResource(target, std::string(trimmed(rest.substr(0, comma))), ResourceKind::Applet);
        // A trailing comma stands for one more, empty item: "a.gif,b.gif," records a.gif, b.gif
        // and then the empty text.
        if (comma == std::string::npos || comma + 1 == rest.size()) {
            if (comma != std::string::npos)
                scan::addResource(target, "", ResourceKind::Applet);
            return;
        }
        rest = rest.substr(comma + 1);
    }
}

void literalAttribute(const scan::PageTarget& target, std::string applet, const std::string& name) {
    while (true) {
        const std::size_t p = findNoCase(applet, name);
        if (p == npos)
            return;
        std::string value = attributeValue(applet, name);
        if (!value.empty()) {
            if (name == "Code" && !containsNoCase(value, ".class"))
                value = stripExtension(value) + ".class";
            scan::addResource(target, value, ResourceKind::Applet);
        }
        // The length is that of the value as recorded, so a .class added above counts in the skip.
        applet = from(applet, p + name.size() + value.size() + 1);
    }
}

void literalParams(const scan::PageTarget& target, std::string applet) {
    while (true) {
        const std::size_t s = findNoCase(applet, "value");
        if (s == npos)
            return;
        const std::string value = attributeValue(applet, "value");
        if (value.empty()) {
            // With no value to measure, the search resumes on the next line, and without a CR LF
            // the applet is done.
            const std::size_t lineBreak = applet.find("\r\n", s);
            if (lineBreak == std::string::npos)
                return;
            applet = from(applet, lineBreak + 2);
            continue;
        }
        literalParamValue(target, value);
        applet = from(applet, s + 5 + value.size() + 1);
    }
}

} // namespace

void literalSourceScan(const scan::PageTarget& target, std::string_view pageText, std::string_view name) {
    literalScan(target, pageText, name, scan::classifySource);
}

void literalLinkScan(const scan::PageTarget& target, std::string_view pageText, std::string_view name) {
    literalScan(target, pageText, name, scan::classifyLink);
}

void literalAppletScan(const scan::PageTarget& target, std::string_view pageText) {
    if (!containsNoCase(pageText, "value"))
        return;
    std::string text(pageText);
    std::string applet; // a failed cut leaves the previous applet text in place
    while (true) {
        const std::size_t s = findNoCase(text, "APPLET");
        const std::size_t e = findNoCase(text, "</APPLET>");
        if (s == npos || e == npos)
            return;
        // When a closing tag comes first, the "APPLET" found is the one inside it, two characters
        // after e, so nothing is cut.
        if (s <= e)
            applet = text.substr(s, e - s);
        // Codebase, parameters, then Code: this order sets the order of the rows.
        literalAttribute(target, applet, "Codebase");
        literalParams(target, applet);
        literalAttribute(target, applet, "Code");
        // The closing tag has 9 characters, so the rest starts at its ">", which can match neither
        // search again.
        text = from(text, e + 8);
    }
}

} // namespace kestrim::fuzz
