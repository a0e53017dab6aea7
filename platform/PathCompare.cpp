#include "platform/PathCompare.h"

#include "platform/AsciiText.h"

#include <algorithm>
#include <cstring>

namespace kestrim::platform {
namespace {

bool isDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Drive letters match without regard to case on every host: "c:\" and "C:\" are one root.
bool foldsAt(std::string_view path, std::size_t i) {
    return pathCompareFolds() || (i == 0 && path.size() >= 2 && path[1] == ':' && isDriveLetter(path[0]));
}

char keyChar(std::string_view path, std::size_t i) {
    const char c = path[i] == '/' ? '\\' : path[i];
    return foldsAt(path, i) ? lowerAscii(c) : c;
}

} // namespace

#ifdef _WIN32
bool pathCompareFolds() { return true; }
#else
bool pathCompareFolds() { return false; }
#endif

std::string pathKey(std::string_view systemPath) {
    std::string key;
    appendPathKey(key, systemPath);
    return key;
}

void appendPathKey(std::string& key, std::string_view systemPath) {
    const std::size_t at = key.size();
    key.append(systemPath);
    char* const begin = key.data() + at;
    char* const end = key.data() + key.size();
    if (pathCompareFolds())
        std::transform(begin, end, begin, lowerAscii);
    // Paths in system form seldom hold a slash: memchr passes over them many letters at a time.
    for (char* slash = begin; slash != end; ++slash) {
        slash = static_cast<char*>(std::memchr(slash, '/', static_cast<std::size_t>(end - slash)));
        if (slash == nullptr)
            break;
        *slash = '\\';
    }
    if (begin != end)
        *begin = keyChar(systemPath, 0); // a drive letter folds on every host
}

bool pathsEqual(std::string_view a, std::string_view b) {
    return a.size() == b.size() && pathStartsWith(a, b);
}

bool pathStartsWith(std::string_view path, std::string_view prefix) {
    if (path.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (keyChar(path, i) != keyChar(prefix, i))
            return false;
    return true;
}

} // namespace kestrim::platform
