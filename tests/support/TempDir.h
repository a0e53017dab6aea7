#pragma once
#include <map>
#include <string>
#include <string_view>

namespace kestrim::test {

// A fresh directory under the system's temporary directory, removed with everything in it when the
// object goes. Paths are given in the program's system form ("C:\tmp\...") unless named host.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& host() const { return host_; }
    // The directory in system form, without a trailing backslash.
    std::string system() const;
    // A path below the directory in system form; `relative` uses "/" or "\".
    std::string path(std::string_view relative) const;
    std::string hostPath(std::string_view relative) const;

    // Writes a file (creating its directories) and returns its system path.
    std::string write(std::string_view relative, std::string_view bytes) const;
    std::string read(std::string_view relative) const;
    bool exists(std::string_view relative) const;
    void makeDir(std::string_view relative) const;
    // Every file below `relative` by its path below it (with "/"), with its bytes.
    std::map<std::string, std::string> tree(std::string_view relative) const;

private:
    std::string host_;
};

} // namespace kestrim::test
