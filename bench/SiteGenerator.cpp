/*
 * Writes a made-up web site to disk for the benchmarks and returns where it lies and what it
 * holds. generateSite first decides the names and sizes of the resources, then writes the pages
 * that refer to them, and last the resource files. The Writer records each file in the
 * GeneratedSite as it goes. The random choices come from one generator passed down by reference,
 * so adding or removing a draw changes what follows it for the same seed.
 */
#include "bench/SiteGenerator.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

namespace kestrim::bench {
namespace {

constexpr std::size_t pagesPerDirectory = 100;

struct Resource {
    std::string relative; // from the site root, with "/"
    std::size_t bytes;
};

// Page 0 is the index; page 250 becomes pages/d2/page250.htm, so that no folder holds more than
// 100 pages.
std::string pagePath(std::size_t n) {
    if (n == 0)
        return "index.htm";
    return "pages/d" + std::to_string(n / pagesPerDirectory) + "/page" + std::to_string(n) + ".htm";
}

// How a page names a file given from the site root: pages below "pages/dK/" climb two levels.
std::string fromPage(std::size_t page, const std::string& relative) {
    return page == 0 ? relative : "../../" + relative;
}

class Writer {
  public:
    Writer(const std::string& root, GeneratedSite& site) : root_(root), site_(site) {}
    void write(const std::string& relative, const std::string& bytes, bool isPage) {
        const fs::path path = fs::path(root_) / relative;
        fs::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            throw std::runtime_error("cannot write " + path.string());
        site_.files.push_back(path.string());
        if (isPage)
            site_.pages.push_back(path.string());
        site_.bytes += bytes.size();
    }

  private:
    std::string root_;
    GeneratedSite& site_;
};

std::vector<Resource> makeResources(const SiteShape& shape, std::mt19937& rng) {
    static const char* kinds[] = {"img/i%.gif", "img/j%.jpg", "img/big/p%.jpeg", "media/s%.au",
                                  "classes/C%.class"};
    // Mostly small files, some over the 30 Kb mark, a few large ones.
    std::discrete_distribution<int> band({50, 35, 15});
    std::vector<Resource> resources;
    for (std::size_t i = 0; i < shape.files; ++i) {
        // The kinds take turns by number, and the number replaces the '%': file 7 becomes
        // img/big/p7.jpeg. It also keeps the names unique.
        std::string name = kinds[i % 5];
        name.replace(name.find('%'), 1, std::to_string(i));
        const int b = band(rng);
        const std::size_t bytes = b == 0   ? 200 + rng() % 10'000
                                  : b == 1 ? 10'000 + rng() % 50'000
                                           : 60'000 + rng() % 200'000;
        resources.push_back({name, bytes});
    }
    return resources;
}

// Writes one of six forms, chosen by the running number k. A missing target gets the prefix
// "gone/", under which no file is written: img/i0.gif on page 3 is then named
// ../../gone/img/i0.gif.
std::string reference(std::size_t page, const Resource& r, std::size_t k, bool missing) {
    const std::string target = fromPage(page, missing ? "gone/" + r.relative : r.relative);
    switch (k % 6) {
    case 0:
        return "<img src=\"" + target + "\" width=10 height=10>";
    case 1:
        return "<IMG SRC=" + target + " ALT=\"picture\">";
    case 2:
        return "<img lowsrc=\"" + target + "\" src=\"" + target + "\">";
    case 3:
        return "<a href=\"" + target + "\">download</a>";
    case 4:
        return "<table background=\"" + target + "\"><tr><td>cell</td></tr></table>";
    default:
        // File 4 is a class file by the cycle in makeResources, so this one exists once the site
        // has five files or more. The drawn target goes into the parameter.
        return "<applet code=\"" + fromPage(page, "classes/C4.class") +
               "\" width=50 height=50>\r\n<param name=pic value=\"" + target +
               "\">\r\n<param name=delay value=100>\r\n</applet>";
    }
}

std::string links(std::size_t page, std::size_t pages, std::mt19937& rng) {
    std::string out;
    // The pages form a binary tree: page 3 links to 7 and 8. Every page can thus be reached from
    // the index, whatever the random links below do.
    for (std::size_t child : {2 * page + 1, 2 * page + 2}) {
        if (child < pages)
            out += "<a href=\"" + fromPage(page, pagePath(child)) + "\">next</a>\n";
    }
    out += "<a href=\"" + fromPage(page, pagePath(rng() % pages)) + "#top\">across</a>\n";
    out += "<a href=\"" + fromPage(page, pagePath(rng() % pages)) + "\">across</a>\n";
    if (page != 0)
        out += "<a href=\"../../index.htm\">home</a> <a href=\"mailto:me@example.com\">mail</a>\n";
    out += "<a href=\"http://www.example.com/\">elsewhere</a> <a href=\"#top\">top</a>\n";
    return out;
}

std::string filler(std::size_t bytes, std::mt19937& rng) {
    static const char* words[] = {"kestrel ", "hovers ", "over ",  "the ",
                                  "field ",   "and ",    "waits ", "still "};
    std::string out = "<p>";
    // The opening tag counts towards the length, and the last word may run up to 7 bytes over it.
    while (out.size() < bytes)
        out += words[rng() % 8];
    return out + "</p>\n";
}

} // namespace

GeneratedSite generateSite(const std::string& root, const SiteShape& shape) {
    GeneratedSite site;
    site.root = root;
    site.indexPage = (fs::path(root) / "index.htm").string();
    std::mt19937 rng(shape.seed);
    Writer writer(root, site);
    const std::vector<Resource> resources = makeResources(shape, rng);
    std::size_t written = 0;
    for (std::size_t page = 0; page < shape.pages; ++page) {
        std::string html = "<html><head><title>Page " + std::to_string(page) + "</title></head>\n<body>\n";
        html += "<!-- navigation: <a href=\"old.htm\">old</a> -->\n<!-- plain note -->\n";
        // The difference of two rounded-down running totals, so the quotas add up to exactly
        // shape.references: 10 references on 4 pages give 2, 3, 2 and 3.
        const std::size_t quota =
            (shape.references * (page + 1)) / shape.pages - (shape.references * page) / shape.pages;
        for (std::size_t k = 0; k < quota && !resources.empty(); ++k, ++written) {
            // `written` counts on across pages from 0: with missingEvery at 5000, references 4999,
            // 9999 and so on are missing. A missingEvery of 0 turns this off and avoids a division
            // by zero.
            const bool missing =
                shape.missingEvery != 0 && written % shape.missingEvery == shape.missingEvery - 1;
            html += reference(page, resources[rng() % resources.size()], written, missing) + "\n";
        }
        html += filler(shape.fillerBytes, rng) + links(page, shape.pages, rng) + "</body></html>\n";
        writer.write(pagePath(page), html, true);
    }
    for (const Resource& r : resources)
        writer.write(r.relative, std::string(r.bytes, '\x5a'), false);
    site.referencesWritten = written;
    return site;
}

ScratchDirectory::ScratchDirectory() {
    std::string pattern = (fs::temp_directory_path() / "kestrim-bench-XXXXXX").string();
    // mkdtemp replaces the Xs in the string itself, which afterwards holds the name of the new
    // folder.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a scratch directory");
    path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
    // A failed removal is put in ec and dropped, since an exception leaving a destructor would end
    // the program.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

} // namespace kestrim::bench
