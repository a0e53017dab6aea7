#pragma once
#include <string>
#include <unordered_set>

namespace kestrim::platform {

// While an object of this class lives, resolvedPath on the same thread remembers the names it found
// to be no links (folders and files alike) and does not ask the system about them again: a run
// resolves the places of every picture and page many times over. The program itself makes no
// links, and a name it writes or deletes resolves the same as before; meant for one run, in which
// a name that someone else replaces with a link is still taken for what it was.
class NonLinkPaths {
  public:
    NonLinkPaths();
    ~NonLinkPaths();
    NonLinkPaths(const NonLinkPaths&) = delete;
    NonLinkPaths& operator=(const NonLinkPaths&) = delete;

    bool contains(const std::string& hostPath) const { return paths_.contains(hostPath); }
    void add(const std::string& hostPath) { paths_.insert(hostPath); }

    // The object in force on this thread, or nullptr.
    static NonLinkPaths* active();

  private:
    std::unordered_set<std::string> paths_;
    NonLinkPaths* outer_;
};

} // namespace kestrim::platform
