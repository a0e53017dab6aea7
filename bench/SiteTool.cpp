// bench_site: the generated site of the scan benchmark on disk, for measuring whole processes as
// a user runs them, and the floor under opening it.
//   bench_site write DIR [PAGES]  writes the site (5,000 pages unless given) below DIR
//   bench_site read DIR           reads every file below DIR once, as the smallest program that
//                                 must see the whole site would, and prints the bytes and seconds
#include "bench/SiteGenerator.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

int writeSite(const std::string& dir, std::size_t pages) {
    kestrim::bench::SiteShape shape;
    shape.pages = pages;
    shape.references = 10 * pages;
    shape.files = 2 * pages / 5;
    shape.missingEvery = 5000;
    const auto site = kestrim::bench::generateSite(dir, shape);
    ::sync();
    std::printf("%zu files, %llu bytes; index %s\n", site.files.size(), static_cast<unsigned long long>(site.bytes),
                site.indexPage.c_str());
    return 0;
}

int readSite(const std::string& dir) {
    const auto start = std::chrono::steady_clock::now();
    std::uint64_t bytes = 0, files = 0;
    std::string buffer;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        buffer.resize(static_cast<std::size_t>(entry.file_size()));
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        bytes += static_cast<std::uint64_t>(in.gcount());
        ++files;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%llu files, %llu bytes, %.4f s\n", static_cast<unsigned long long>(files),
                static_cast<unsigned long long>(bytes), seconds);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "write" && argc >= 3)
        return writeSite(argv[2], argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 5000);
    if (command == "read" && argc == 3)
        return readSite(argv[2]);
    std::fputs("usage: bench_site write DIR [PAGES] | bench_site read DIR\n", stderr);
    return 2;
}
