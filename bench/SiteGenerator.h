#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Large synthetic sites on disk, for measuring the work that scales with a site: scanning,
// listing, rewriting. The site is the same for the same shape and seed.
namespace kestrim::bench {

struct SiteShape {
    std::size_t pages = 5000;       // index.htm plus pages in subdirectories of "pages"
    std::size_t references = 50000; // attribute references written over all pages
    std::size_t files = 2000;       // distinct resource files written (images, sounds, classes)
    std::size_t missingEvery = 0;   // every n-th reference names a file that does not exist; 0: none
    std::size_t fillerBytes = 1500; // plain text per page
    std::uint32_t seed = 1;
};

struct GeneratedSite {
    std::string root;               // the site directory, host form
    std::string indexPage;          // host form
    std::vector<std::string> files; // every file written (pages and resources), host form
    std::vector<std::string> pages; // the pages among them, index first
    std::uint64_t bytes = 0;        // their total size
    std::size_t referencesWritten = 0;
};

// Writes the site below root (host form), creating the directory. Every page is reachable from
// the index page through links; pages also link back to the index and across, making cycles.
GeneratedSite generateSite(const std::string& root, const SiteShape& shape);

// A fresh directory under the system's temporary directory, with everything in it removed when
// the object goes.
class ScratchDirectory {
  public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

} // namespace kestrim::bench
