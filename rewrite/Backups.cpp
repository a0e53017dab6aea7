#include "rewrite/Backups.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "platform/FileSystem.h"
#include "rewrite/TreePaths.h"

#include <map>

namespace kestrim {
namespace {

// Backup names handed out in this run, each with the page it belongs to (both lower case).
class BackupNames {
public:
    std::string nameFor(const std::string& page) {
        const std::string key = lowerCopy(page);
        std::string candidate = backupName(page);
        if (free(candidate, key))
            return candidate;
        candidate = page + ".bak";
        for (int n = 2; !free(candidate, key); ++n)
            candidate = page + "." + std::to_string(n) + ".bak";
        return candidate;
    }
    void claim(const std::string& name, const std::string& page) { owners_[lowerCopy(name)] = lowerCopy(page); }

private:
    bool free(const std::string& name, const std::string& pageKey) const {
        auto it = owners_.find(lowerCopy(name));
        return it == owners_.end() || it->second == pageKey;
    }
    std::map<std::string, std::string> owners_;
};

} // namespace

std::string backupName(std::string_view page) {
    const std::size_t slash = page.rfind('\\');
    const std::size_t nameStart = slash == npos ? 0 : slash + 1;
    const std::size_t dot = page.rfind('.');
    const std::size_t cut = (dot == npos || dot < nameStart) ? page.size() : dot;
    return std::string(page.substr(0, cut)) + ".bak";
}

void makeBackups(SiteWindow& window) {
    const auto& site = window.site;
    BackupNames names;
    auto backUp = [&](const std::string& page) {
        if (page.empty() || !relativeBelow(site.indexDir, page) || !fileExists(page))
            return;
        const std::string name = names.nameFor(page);
        if (platform::copyFile(page, name))
            names.claim(name, page);
    };
    backUp(site.indexFile);
    for (std::size_t i = 0; i < site.pageList.slotCount(); ++i)
        backUp(std::string(site.pageList[i]));
}

} // namespace kestrim
