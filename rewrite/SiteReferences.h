#pragma once
#include "platform/Files.h"
#include "platform/RegularFile.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace kestrim {

// The files that a site's pages show or lead to, as a browser reaches them from the pages: every
// local reference of each page (any tag or attribute, see scan::fileReferences), and of every page
// and stylesheet inside the index directory that one leads to, followed in turn. A file is known
// by what the system opens, so that a folder link gives no second name to it and a link in the
// site cannot make the walk endless. Asked before a file of the program's own is taken away, so
// that nothing a page still shows goes with it.
class SiteReferences {
  public:
    SiteReferences(const platform::Files& files, const std::string& indexDir,
                   const std::vector<std::string>& pages);

    // A page refers to the file (system form) the path opens.
    bool refersTo(const std::string& path) const;
    // Each file a page refers to once, by the first path that named it, in the order met.
    const std::vector<std::string>& referredFiles() const { return referred_; }

  private:
    void follow(const std::string& path, const std::string& dir);

    const platform::Files& files_;
    std::string indexDir_;
    std::unordered_set<platform::FileIdentity, platform::FileIdentityHash> referredIdentities_,
        readIdentities_;
    std::vector<std::string> referred_;
    std::vector<std::string> toRead_;
};

} // namespace kestrim
