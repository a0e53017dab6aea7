#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kestrim::platform {

// While an object of this class lives, RegularFile opens made on the same thread go through
// handles of the files' folders, opened once: an opening reads thousands of pages that lie in a
// few folders, and the system then walks only the last name of each path instead of all of them.
// Meant for one pass over a site; a folder moved away during the pass is still read where it was.
class FolderHandles {
  public:
    FolderHandles();
    ~FolderHandles();
    FolderHandles(const FolderHandles&) = delete;
    FolderHandles& operator=(const FolderHandles&) = delete;

    // open(hostPath, flags), through the folder's handle where one can be had; -1 on failure.
    int open(const std::string& hostPath, int flags);

    // The object in force on this thread, or nullptr.
    static FolderHandles* active();

  private:
    void closeAll();

    // Found by a view of the path's folder, so that a lookup allocates nothing.
    struct FolderHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view folder) const { return std::hash<std::string_view>{}(folder); }
    };
    std::unordered_map<std::string, int, FolderHash, std::equal_to<>> folders_; // host folder to its handle
    std::size_t limit_;
    FolderHandles* outer_;
};

} // namespace kestrim::platform
