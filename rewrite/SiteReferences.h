#pragma once
#include "platform/Files.h"
#include "platform/RegularFile.h"

#include <deque>
#include <string>
#include <unordered_set>
#include <vector>

namespace kestrim {

// The files that a site's pages show or lead to, as a browser reaches them from the pages: every
// local reference of each page (any tag or attribute, see scan::fileReferences), and of every page
// and stylesheet inside the index directory that one leads to, followed in turn. A file is known
// by what the system opens, so that a folder link gives no second name to it and a link in the
// site cannot make the walk endless. Unlike an opening, the walk refuses no page (one that holds
// file:// addresses is walked too): it is asked what a restore may put back and, before a file of
// the program's own is taken away, whether a page still shows it.
class SiteReferences {
  public:
    SiteReferences(const platform::Files& files, const std::string& indexDir,
                   const std::vector<std::string>& pages);

    // A page refers to the file (system form) the path opens.
    bool refersTo(const std::string& path) const;
    // Each file a page refers to once, by the first path that named it, in the order met.
    const std::vector<std::string>& referredFiles() const { return referred_; }
    // The pages given, then the pages (not stylesheets) the walk reached, in the order met; also
    // those a link names that are missing.
    const std::vector<std::string>& pages() const { return pages_; }

  private:
    void follow(const std::string& path, const std::string& dir);
    void addPage(const std::string& page, const platform::RegularFile& file);

    const platform::Files& files_;
    std::string indexDir_;
    std::unordered_set<platform::FileIdentity, platform::FileIdentityHash> referredIdentities_,
        readIdentities_;
    std::unordered_set<std::string> namesSeen_, missingPages_; // path keys
    std::vector<std::string> referred_;
    std::vector<std::string> pages_;
    std::deque<std::string> toRead_;
};

} // namespace kestrim
