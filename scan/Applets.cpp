#include "scan/Applets.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "scan/AttributeCursor.h"

namespace kestrim::scan {
namespace {

// The tests below take a value in lower case.
bool namesMediaFiles(std::string_view lowered) {
    return lowered.find(".gif") != npos || lowered.find(".jpg") != npos || lowered.find(".jpeg") != npos ||
           lowered.find(".au") != npos;
}

void recordParamValue(const PageTarget& target, std::string_view value) {
    // One lowered copy, in room kept from value to value, answers every caseless test.
    thread_local std::string room;
    room.clear();
    appendLowered(room, value);
    const std::string_view lowered = room;
    if (lowered.find(".class") != npos) {
        addResource(target, value, ResourceKind::Applet);
        return;
    }
    if (lowered.find("mailto:") != npos || !namesMediaFiles(lowered))
        return;
    std::vector<std::string> pieces;
    splitText(value, ",", pieces);
    for (const std::string& piece : pieces)
        addResource(target, trimmed(piece), ResourceKind::Applet);
}

} // namespace

void scanAppletAttribute(const PageTarget& target, const FoldedText& appletText, std::string_view name) {
    const bool isCode = equalsNoCase(name, "Code");
    AttributeCursor cursor(appletText, name);
    std::string file;
    while (cursor.next()) {
        if (!cursor.repeats()) {
            file = cursor.value();
            if (isCode && !file.empty() && !containsNoCase(file, ".class"))
                file = stripExtension(file) + ".class";
            if (!file.empty())
                addResource(target, file, ResourceKind::Applet);
        }
        cursor.continueAfter(file.size());
    }
}

void scanAppletParams(const PageTarget& target, const FoldedText& appletText) {
    AttributeCursor cursor(appletText, "value");
    while (cursor.next()) {
        const std::string& value = cursor.value();
        if (value.empty()) {
            if (!cursor.continueAfterLineBreak())
                return;
            continue;
        }
        if (!cursor.repeats())
            recordParamValue(target, value);
        cursor.continueAfter(value.size());
    }
}

void scanApplets(const PageTarget& target, const FoldedText& pageText) {
    if (pageText.find("value") == npos)
        return;
    std::size_t from = 0;
    while (true) {
        const std::size_t open = pageText.find("APPLET", from);
        if (open == npos)
            return;
        // Every closing tag holds "APPLET" two letters in, so none starts before open - 2: the
        // text the search above passed over need not be searched again.
        const std::size_t close = pageText.find("</APPLET>", open >= from + 2 ? open - 2 : from);
        if (close == npos)
            return;
        // A closing tag before any opening one gives no applet text; the scan moves past it.
        if (open < close) {
            const FoldedText applet = pageText.part(open, close - open);
            scanAppletAttribute(target, applet, "Codebase");
            scanAppletParams(target, applet);
            scanAppletAttribute(target, applet, "Code");
        }
        from = close + 8; // keep the ">" of the closing tag, as the next search always has
    }
}

std::size_t splitText(std::string_view text, std::string_view separator, std::vector<std::string>& pieces) {
    pieces.assign(1, std::string());
    std::size_t i = 0;
    while (!text.empty()) {
        const std::size_t p = separator.empty() ? npos : findNoCase(text, separator);
        if (p == npos) {
            pieces[i] = std::string(text);
            break;
        }
        pieces[i] = std::string(text.substr(0, p));
        text.remove_prefix(p + separator.size());
        pieces.emplace_back();
        ++i;
    }
    return i + 1;
}

} // namespace kestrim::scan
