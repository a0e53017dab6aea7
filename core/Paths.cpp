#include "core/Paths.h"

#include "core/Text.h"
#include "platform/FileSystem.h"

namespace kestrim {

bool endsInSeparator(std::string_view path) { return !path.empty() && path.back() == '\\'; }

std::string fileNamePart(std::string_view path) {
    if (path.empty())
        return {};
    std::size_t p = lastOccurrence(path, "\\");
    if (p == 0)
        p = lastOccurrence(path, "/");
    if (p == 0)
        return std::string(path);
    return std::string(path.substr(p));
}

std::string stripColonSuffix(std::string_view path) {
    std::size_t q = path.find(":\\");
    if (q != npos) {
        std::size_t r = path.find(':', q + 1);
        return std::string(r == npos ? path : path.substr(0, r));
    }
    std::size_t r = path.find(':');
    if (r == npos)
        return std::string(path);
    return leadingNumber(path.substr(r + 1)) > 0 ? std::string(path.substr(0, r)) : std::string(path);
}

std::string directoryPart(std::string_view path) {
    const std::string s = stripColonSuffix(path);
    std::size_t p = lastOccurrence(s, "/");
    if (p == 0)
        p = lastOccurrence(s, "\\");
    std::string result;
    if (p > 0) {
        if (!fileExists(s) && existsByListing(s)) {
            std::size_t star = s.find("\\*");
            if (endsInSeparator(s))
                result = s.substr(0, s.size() - 1);
            else if (star != npos)
                result = s.substr(0, star);
            else
                result = s;
        } else {
            result = s.substr(0, p - 1);
        }
    } else {
        std::size_t colon = s.find(':');
        result = colon == npos ? std::string() : s.substr(0, colon + 1);
    }
    if (result.size() == 2 && result[1] == ':')
        result += '\\';
    return result;
}

std::string joinPath(std::string_view directory, std::string_view name) {
    if (endsInSeparator(directory)) {
        if (name.empty())
            return std::string(directory);
        if (name.front() != '\\')
            return std::string(directory) + std::string(name);
        return name.size() > 2 ? std::string(directory) + std::string(name.substr(1)) : std::string(directory);
    }
    if (directory.empty())
        return std::string(name);
    if (!name.empty() && name.front() == '\\')
        return std::string(directory) + std::string(name);
    return std::string(directory) + "\\" + std::string(name);
}

std::string stripExtension(std::string_view name) {
    std::size_t p = lastOccurrence(name, ".");
    return std::string(p > 0 ? name.substr(0, p - 1) : name);
}

std::string extensionPart(std::string_view name) {
    std::size_t p = lastOccurrence(name, ".");
    if (p == 0 || p == name.size())
        return {};
    return std::string(name.substr(p));
}

bool fileExists(std::string_view path) {
    if (path.empty() || path.find('*') != npos)
        return false;
    if (startsWithNoCase(path, "A:") || startsWithNoCase(path, "B:"))
        return true;
    return platform::canOpenFile(path);
}

bool existsByListing(std::string_view path) { return platform::listingFindsName(path); }

std::string readWholeFile(std::string_view path) { return platform::readFileBytes(path).value_or(std::string()); }

} // namespace kestrim
