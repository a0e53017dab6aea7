/*
 * Gives a test its own directory on disk and moves between two spellings of a path in it. Files
 * are reached through hostPath, with forward slashes; path makes the system form with backslashes,
 * which is what write hands back.
 */
#include "tests/support/TempDir.h"

#include "platform/HostPath.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace kestrim::test {

TempDir::TempDir() {
    // mkdtemp replaces the six X's in the string itself, so the buffer must be writable, and
    // pattern holds the real name afterwards.
    std::string pattern = (fs::temp_directory_path() / "kestrim-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary directory");
    host_ = pattern;
}

TempDir::~TempDir() {
    // The error_code overload reports failure without throwing a filesystem_error, which would end
    // the program from a destructor.
    std::error_code ec;
    fs::remove_all(host_, ec);
}

std::string TempDir::system() const { return platform::toSystemPath(host_); }

std::string TempDir::path(std::string_view relative) const {
    std::string rel(relative);
    std::replace(rel.begin(), rel.end(), '/', '\\');
    return system() + "\\" + rel;
}

std::string TempDir::hostPath(std::string_view relative) const {
    std::string rel(relative);
    std::replace(rel.begin(), rel.end(), '\\', '/');
    return host_ + "/" + rel;
}

std::string TempDir::write(std::string_view relative, std::string_view bytes) const {
    fs::path p = hostPath(relative);
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path(relative);
}

std::string TempDir::read(std::string_view relative) const {
    std::ifstream in(hostPath(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempDir::exists(std::string_view relative) const { return fs::exists(hostPath(relative)); }

void TempDir::makeDir(std::string_view relative) const { fs::create_directories(hostPath(relative)); }

std::map<std::string, std::string> TempDir::tree(std::string_view relative) const {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> files;
    const fs::path root = hostPath(relative);
    // The iterator does not enter links to directories, so files behind such a link are left out;
    // a root that does not exist throws.
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[fs::relative(entry.path(), root).generic_string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

} // namespace kestrim::test
