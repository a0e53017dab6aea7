#include "platform/ProfileFile.h"

#include "platform/AsciiText.h"
#include "platform/DiskFiles.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

namespace kestrim::platform {
namespace {

struct Line {
    std::string text;   // without its line end
};

// The blanks around a name or value of the file.
constexpr std::string_view iniBlanks = " \t";

// "[name]" gives name; anything else is no section header.
std::optional<std::string_view> sectionName(std::string_view line) {
    line = trimmed(line, iniBlanks);
    if (line.size() < 2 || line.front() != '[')
        return std::nullopt;
    auto close = line.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return trimmed(line.substr(1, close - 1), iniBlanks);
}

struct KeyValue {
    std::string_view key, value;
};

std::optional<KeyValue> keyValue(std::string_view line) {
    auto eq = line.find('=');
    if (eq == std::string_view::npos || sectionName(line))
        return std::nullopt;
    return KeyValue{trimmed(line.substr(0, eq), iniBlanks), trimmed(line.substr(eq + 1), iniBlanks)};
}

struct Document {
    std::vector<std::string> lines;
    std::string eol = "\r\n";
};

Document parse(const std::string& bytes) {
    Document doc;
    // One "\r\n" anywhere makes render() end every line that way, so mixed line ends come out
    // uniform. A file without line breaks keeps the default "\r\n".
    if (bytes.find("\r\n") == std::string::npos && bytes.find('\n') != std::string::npos)
        doc.eol = "\n";
    std::size_t start = 0;
    // A final line break adds no empty line: "a\nb\n" gives two lines, as does "a\nb", which
    // render() then writes with an end after "b" too.
    while (start < bytes.size()) {
        auto end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        doc.lines.push_back(std::move(line));
        start = end + 1;
    }
    return doc;
}

// Index range [first, last) of the lines inside the section, or nullopt.
std::optional<std::pair<std::size_t, std::size_t>> findSection(const Document& doc, std::string_view section) {
    for (std::size_t i = 0; i < doc.lines.size(); ++i) {
        auto name = sectionName(doc.lines[i]);
        if (!name || !equalsNoCase(*name, section))
            continue;
        std::size_t j = i + 1;
        while (j < doc.lines.size() && !sectionName(doc.lines[j]))
            ++j;
        return std::make_pair(i + 1, j);
    }
    return std::nullopt;
}

std::optional<std::size_t> findKey(const Document& doc, std::pair<std::size_t, std::size_t> range,
                                   std::string_view key) {
    for (std::size_t i = range.first; i < range.second; ++i) {
        auto kv = keyValue(doc.lines[i]);
        if (kv && equalsNoCase(kv->key, key))
            return i;
    }
    return std::nullopt;
}

// Takes off one matching pair only. Quotes thus protect blanks at the ends of a value, which
// keyValue would otherwise trim away.
std::string stripEnclosingQuotes(std::string_view v) {
    if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

// The parsed file of the latest read, kept while the file keeps its stamp: a run of reads (every
// setting a window load asks for, the animation's read at every tick) parses the file once. A
// file changed in the last seconds is not kept, since a change within one tick of the file
// system's clock that keeps the size would keep the stamp too.
struct ParsedFile {
    std::string path;
    std::string stamp;
    // Shared and const: a caller's document stays valid and unchanged after a later read replaces
    // the kept one.
    std::shared_ptr<const Document> doc;
};

enum class Loaded { Missing, TooLarge, Read };

constexpr std::int64_t settledNs = 2'000'000'000;

// The file's parsed lines; nullptr when it is missing, unreadable or too large to be read.
std::shared_ptr<const Document> parsedFile(std::string_view file, Loaded* how = nullptr) {
    static std::mutex guard;
    static ParsedFile latest;
    // Opened on every call, even when the kept document will serve, because the stamp to compare
    // comes from the open file.
    const RegularFile in(file);
    const Loaded state = !in.isOpen() ? Loaded::Missing
                         : in.size() > profileFileByteLimit ? Loaded::TooLarge
                                                            : Loaded::Read;
    if (how)
        *how = state;
    if (state != Loaded::Read)
        return nullptr;
    const std::lock_guard<std::mutex> lock(guard);
    if (latest.doc && latest.path == file && latest.stamp == in.stamp())
        return latest.doc;
    const auto bytes = in.readAll();
    if (!bytes)
        return nullptr;
    auto doc = std::make_shared<const Document>(parse(*bytes));
    const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    // A modification time ahead of the clock gives a negative age, so such a file is parsed anew
    // at each read.
    if (now - in.modifiedNs() > settledNs)
        latest = ParsedFile{std::string(file), in.stamp(), doc};
    return doc;
}

std::string render(const Document& doc) {
    std::string out;
    for (const auto& line : doc.lines)
        out += line + doc.eol;
    return out;
}

} // namespace

bool profileFileTooLarge(std::string_view file) {
    Loaded how = Loaded::Missing;
    parsedFile(file, &how);
    return how == Loaded::TooLarge;
}

int readProfileString(std::string_view section, std::string_view key, std::string_view fallback,
                      std::string& out, int bufferSize, std::string_view file) {
    std::string value(fallback);
    if (const auto doc = parsedFile(file)) {
        if (auto range = findSection(*doc, section))
            if (auto index = findKey(*doc, *range, key))
                value = stripEnclosingQuotes(keyValue(doc->lines[*index])->value);
    }
    // One place is reserved for a terminator, as in a C buffer: a bufferSize of 5 gives at most 4
    // characters, and 0 or less gives none. The cut at the first NUL and at the room applies to
    // the fallback as well. A key that is present with an empty value yields the empty value, not
    // the fallback.
    auto room = static_cast<std::size_t>(std::max(bufferSize - 1, 0));
    value = value.substr(0, std::min(room, value.find('\0')));
    out = value;
    return static_cast<int>(value.size());
}

bool writeProfileString(std::string_view section, std::string_view key,
                        std::optional<std::string_view> value, std::string_view file) {
    Loaded how = Loaded::Missing;
    const auto parsed = parsedFile(file, &how);
    if (how == Loaded::TooLarge)
        return false; // never replaced by a small file made of the defaults
    Document doc;
    if (parsed)
        doc = *parsed;
    else if (!value)
        return true;
    auto range = findSection(doc, section);
    if (!value) {
        if (!range)
            return true;
        auto index = findKey(doc, *range, key);
        if (!index)
            return true;
        doc.lines.erase(doc.lines.begin() + static_cast<std::ptrdiff_t>(*index));
        return DiskFiles().writeAtomic(file, render(doc));
    }
    std::string entry = std::string(key) + "=" + std::string(*value);
    if (!range) {
        std::string header = "[";
        header.append(section).append("]");
        doc.lines.push_back(std::move(header));
        doc.lines.push_back(entry);
    } else if (auto index = findKey(doc, *range, key)) {
        doc.lines[*index] = std::string(keyValue(doc.lines[*index])->key) + "=" + std::string(*value);
    } else {
        std::size_t at = range->second;
        while (at > range->first && trimmed(doc.lines[at - 1], iniBlanks).empty())
            --at;
        doc.lines.insert(doc.lines.begin() + static_cast<std::ptrdiff_t>(at), entry);
    }
    return DiskFiles().writeAtomic(file, render(doc));
}

} // namespace kestrim::platform
