#pragma once
#include <string>
#include <unordered_set>

namespace kestrim::platform {

// While an object of this class lives, resolvedPath on the same thread remembers the folders it
// found to be folders and not links, and does not ask the system about them again: a run resolves
// the paths of every picture and page, which lie in a few folders, many times over. Meant for one
// run; a folder replaced by a link during the run is still taken for the folder it was.
class RealFolders {
  public:
    RealFolders();
    ~RealFolders();
    RealFolders(const RealFolders&) = delete;
    RealFolders& operator=(const RealFolders&) = delete;

    bool contains(const std::string& hostFolder) const { return folders_.contains(hostFolder); }
    void add(const std::string& hostFolder) { folders_.insert(hostFolder); }

    // The object in force on this thread, or nullptr.
    static RealFolders* active();

  private:
    std::unordered_set<std::string> folders_;
    RealFolders* outer_;
};

} // namespace kestrim::platform
