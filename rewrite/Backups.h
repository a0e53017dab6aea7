#pragma once
#include "platform/Files.h"
#include "rewrite/RunContext.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kestrim {

// The backup name of a page: its name up to the last dot, then ".bak" (C:\site\index.htm gives
// C:\site\index.bak). A dot in a directory name is not an extension.
std::string backupName(std::string_view page);

// The numbered names tried after the backup name: index.bak.1 up to index.bak.<this>.
inline constexpr int maxNumberedBackups = 99;

// The pages and resources of a site, by path key: the names a backup never takes.
class SiteFileNames {
  public:
    SiteFileNames() = default;
    explicit SiteFileNames(const SiteState& site);
    void add(std::string_view path);
    bool operator()(const std::string& path) const;

  private:
    std::unordered_set<std::string> keys_;
};

// Makes sure the page's present content is kept under its backup name. A backup that differs from
// the page is never replaced: the copy goes to the first free numbered name (index.bak.1,
// index.bak.2, ...), and a name where the page's content already lies ends the search. A name that
// is the page itself (notes.htm.bak is its own backup name) or that `siteFile` says the site uses
// is passed over like a taken one: a run may rewrite or copy such a file. Returns the name that
// holds the content, nullopt when the page cannot be read or no copy could be made.
std::optional<std::string> backUpPage(platform::Files& files, const std::string& page,
                                      const SiteFileNames& siteFile);

// Whether a regular file lies at a path, for the hundred backup names of each page of a site:
// each folder is listed once, the first time a name in it is asked about, and a folder that cannot
// be listed is asked name by name. Good while the folders' files stay as they are (restoring a
// page replaces the page, never a backup).
class RegularFiles {
  public:
    bool at(const std::string& path);

  private:
    struct Folder {
        bool lookedAt = false;
        bool listed = false;
        std::unordered_set<std::string> keys; // the files' paths by path key
    };
    std::unordered_map<std::string, Folder> folders_; // by the folder's path key
};

// The backups that backUpPage may have made of the page, oldest first: the backup name, then the
// numbered names, each where a regular file lies (a link is no backup of ours), passing over the
// names backUpPage passes over.
std::vector<std::string> backupsOf(const platform::Files& files, const std::string& page,
                                   const SiteFileNames& siteFile, RegularFiles& regularFiles);

// Backs up indexFile and every page of pageList below the index directory, never under the name of
// a page or resource of the site. A page whose backup could not be made is recorded as a run
// failure and in pagesWithoutBackup, so that overwrite mode leaves it as it is. Two pages that
// share a backup name (index.htm and index.html) take the backup name and the next free numbered
// name.
void makeBackups(RunContext& run);

} // namespace kestrim
