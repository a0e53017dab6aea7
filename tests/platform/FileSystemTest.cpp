#include "platform/DiskFiles.h"
#include "platform/HostSystem.h"
#include "platform/FolderHandles.h"
#include "platform/ProfileFile.h"
#include "platform/NonLinkPaths.h"
#include "platform/RegularFile.h"

#include "tests/support/TempDir.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <optional>
#include <vector>
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace kestrim::platform {
namespace {

DiskFiles disk;

TEST(FileSystem, AtomicWriteReplacesWholeAndKeepsPermissions) {
    test::TempDir dir;
    const std::string page = dir.write("index.htm", "old text that is longer");
    fs::permissions(dir.hostPath("index.htm"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(disk.writeAtomic(page, "new"));
    EXPECT_EQ(dir.read("index.htm"), "new");
    EXPECT_EQ(fs::status(dir.hostPath("index.htm")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.host()), fs::directory_iterator()), 1); // no temp left
}

TEST(FileSystem, FailedAtomicWriteLeavesTheTargetAlone) {
    test::TempDir dir;
    dir.makeDir("sub");
    EXPECT_FALSE(disk.writeAtomic(dir.path("sub"), "x"));
    EXPECT_FALSE(disk.writeAtomic(dir.path("missing\\page.htm"), "x"));
    EXPECT_TRUE(fs::is_directory(dir.hostPath("sub")));
}

TEST(FileSystem, CopyReplacesAndKeepsTheModificationTime) {
    test::TempDir dir;
    const std::string source = dir.write("a.gif", "GIF89a-data");
    const std::string target = dir.write("b.gif", "older");
    const auto stamp = fs::file_time_type::clock::now() - std::chrono::hours(48);
    fs::last_write_time(dir.hostPath("a.gif"), stamp);
    ASSERT_TRUE(disk.copy(source, target));
    EXPECT_EQ(dir.read("b.gif"), "GIF89a-data");
    EXPECT_EQ(fs::last_write_time(dir.hostPath("b.gif")), stamp);
    EXPECT_FALSE(disk.copy(dir.path("none.gif"), target));
    EXPECT_TRUE(disk.copy(source, source));
    EXPECT_EQ(dir.read("a.gif"), "GIF89a-data");
}

// Copies go in pieces: lengths around the piece sizes come out whole.
TEST(FileSystem, CopyKeepsEveryByteWhateverTheLength) {
    test::TempDir dir;
    for (const std::size_t length : {0u, 1u, 65'535u, 65'536u, 65'537u, 1u << 20, (1u << 20) + 1, 2'621'440u}) {
        std::string bytes(length, '\0');
        for (std::size_t i = 0; i < length; ++i)
            bytes[i] = static_cast<char>((i * 131) >> 7);
        const std::string source = dir.write("s.bin", bytes);
        ASSERT_TRUE(disk.copy(source, dir.path("t.bin"))) << length;
        EXPECT_TRUE(dir.read("t.bin") == bytes) << length;
    }
}

TEST(FileSystem, ExistenceTestsTellFilesFromDirectories) {
    test::TempDir dir;
    const std::string file = dir.write("a.htm", "x");
    EXPECT_TRUE(disk.canOpen(file));
    EXPECT_FALSE(disk.canOpen(dir.system()));
    EXPECT_TRUE(disk.listingFindsName(dir.system()));
    EXPECT_TRUE(disk.listingFindsName(dir.path("?.htm")));
    EXPECT_FALSE(disk.listingFindsName(dir.path("a.htm\\")));
    EXPECT_EQ(disk.length(file), 1u);
    EXPECT_FALSE(disk.length(dir.system()));
    EXPECT_EQ(disk.openableLength(file), 1u);
    EXPECT_FALSE(disk.openableLength(dir.system()));
    EXPECT_FALSE(disk.openableLength(dir.path("none.htm")));
}

TEST(FileSystem, DirectoriesAndDeletion) {
    test::TempDir dir;
    EXPECT_TRUE(disk.makeDirectory(dir.path("new")));
    EXPECT_FALSE(disk.makeDirectory(dir.path("a\\b")));
    EXPECT_TRUE(disk.isDirectory(dir.path("new")));
    EXPECT_FALSE(disk.remove(dir.path("new")));
    EXPECT_TRUE(disk.remove(dir.write("x.txt", "1")));
    EXPECT_FALSE(disk.remove(dir.path("x.txt")));
}

TEST(FileSystem, OnlyDriveCIsAFixedDrive) {
    EXPECT_EQ(logicalDriveStrings(), std::string("C:\\") + '\0');
    EXPECT_EQ(driveType("C:\\"), 3);
    EXPECT_EQ(driveType("c:\\"), 3);
    EXPECT_EQ(driveType("E:\\"), 1);
}

TEST(FileSystem, ResolvedPathsFollowLinksAsTheSystemDoes) {
    test::TempDir dir;
    dir.makeDir("site");
    dir.makeDir("other/deep");
    fs::create_directory_symlink(dir.hostPath("other/deep"), dir.hostPath("site/link"));
    fs::create_symlink("../nowhere/f.htm", dir.hostPath("site/dangling.htm"));
    fs::create_symlink("loop2", dir.hostPath("site/loop1"));
    fs::create_symlink("loop1", dir.hostPath("site/loop2"));
    const std::string real = *resolvedPath(dir.system());
    const auto expectAsTheSystem = [&] {
        EXPECT_EQ(resolvedPath(dir.path("site/link/x.jpg")), real + "\\other\\deep\\x.jpg");
        EXPECT_EQ(resolvedPath(dir.path("site/link/../y.jpg")), real + "\\other\\y.jpg");
        EXPECT_EQ(resolvedPath(dir.path("site/./missing/../a.htm")), real + "\\site\\a.htm");
        EXPECT_EQ(resolvedPath(dir.path("site/dangling.htm")), real + "\\nowhere\\f.htm");
        EXPECT_FALSE(resolvedPath(dir.path("site/loop1/x")));
    };
    expectAsTheSystem();
    // A run remembers the names it found to be no links, and gives the same answers the first time
    // and after.
    const NonLinkPaths nonLinks;
    expectAsTheSystem();
    expectAsTheSystem();
}

// Only names that were there, and were no links, are remembered: a name that was missing and is a
// link by the next question (as a run's output folder could be made) is followed; a name the run
// wrote or deleted resolves as before.
TEST(FileSystem, ResolvedPathsInARunFollowLinksMadeSince) {
    test::TempDir dir;
    dir.makeDir("site");
    dir.makeDir("elsewhere");
    dir.write("site/page.htm", "x");
    const std::string real = *resolvedPath(dir.system());
    const NonLinkPaths nonLinks;
    EXPECT_EQ(resolvedPath(dir.path("site/out/x.jpg")), real + "\\site\\out\\x.jpg");
    EXPECT_EQ(resolvedPath(dir.path("site/new.htm")), real + "\\site\\new.htm");
    EXPECT_EQ(resolvedPath(dir.path("site/page.htm")), real + "\\site\\page.htm");
    fs::create_directory_symlink(dir.hostPath("elsewhere"), dir.hostPath("site/out"));
    fs::create_symlink(dir.hostPath("elsewhere/p.htm"), dir.hostPath("site/new.htm"));
    EXPECT_EQ(resolvedPath(dir.path("site/out/x.jpg")), real + "\\elsewhere\\x.jpg");
    EXPECT_EQ(resolvedPath(dir.path("site/new.htm")), real + "\\elsewhere\\p.htm");
    ASSERT_TRUE(disk.writeAtomic(dir.path("site/page.htm"), "y"));
    EXPECT_EQ(resolvedPath(dir.path("site/page.htm")), real + "\\site\\page.htm");
    fs::remove(dir.hostPath("site/page.htm"));
    EXPECT_EQ(resolvedPath(dir.path("site/page.htm")), real + "\\site\\page.htm");
}

TEST(FileSystem, AtomicWriteThroughALinkKeepsTheLink) {
    test::TempDir dir;
    dir.write("real/p.htm", "old");
    fs::create_symlink("real/p.htm", dir.hostPath("p.htm"));
    ASSERT_TRUE(disk.writeAtomic(dir.path("p.htm"), "new"));
    EXPECT_TRUE(fs::is_symlink(dir.hostPath("p.htm")));
    EXPECT_EQ(dir.read("real/p.htm"), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.hostPath("real")), fs::directory_iterator()), 1);
}

// The one look a write takes at its target follows a link before it tells a directory (never
// written over) from a file (whose permissions the new one keeps).
TEST(FileSystem, AtomicWriteThroughALinkSeesWhatTheLinkLeadsTo) {
    test::TempDir dir;
    dir.makeDir("real/folder");
    dir.write("real/p.htm", "old");
    const auto kept = fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read;
    fs::permissions(dir.hostPath("real/p.htm"), kept);
    fs::create_symlink("real/folder", dir.hostPath("folder"));
    fs::create_symlink("real/p.htm", dir.hostPath("p.htm"));
    EXPECT_FALSE(disk.writeAtomic(dir.path("folder"), "x"));
    EXPECT_TRUE(fs::is_directory(dir.hostPath("real/folder")));
    ASSERT_TRUE(disk.writeAtomic(dir.path("p.htm"), "new"));
    EXPECT_EQ(fs::status(dir.hostPath("real/p.htm")).permissions(), kept);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.hostPath("real")), fs::directory_iterator()), 2);
}

// A link at the name a write is given carries the write only deeper into the link's own folder (a
// page kept under two names); a link that leads elsewhere is left as it is, and so is the file it
// leads to. A copy puts its file in the link's place.
TEST(FileSystem, AWriteIsNeverCarriedByALinkOutOfItsFolder) {
    struct Case {
        const char* name;
        std::string leadsTo;
    };
    test::TempDir dir;
    dir.write("victim", "the user's own file");
    dir.write("site/other/victim.htm", "a page of another folder");
    const std::vector<Case> cases = {{"absolute", dir.hostPath("victim")},
                                     {"relative", "../victim"},
                                     {"sideways", "../other/victim.htm"},
                                     {"dangling", "../missing"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string link = std::string("site/out/") + c.name;
        fs::create_directories(dir.hostPath("site/out"));
        fs::create_symlink(c.leadsTo, dir.hostPath(link));
        EXPECT_FALSE(disk.writeAtomic(dir.path(link), "written by the run"));
        EXPECT_TRUE(fs::is_symlink(dir.hostPath(link)));
        EXPECT_EQ(dir.read("victim"), "the user's own file");
        EXPECT_EQ(dir.read("site/other/victim.htm"), "a page of another folder");
        EXPECT_FALSE(dir.exists("site/missing"));

        const std::string copied = link + ".copy";
        fs::create_symlink(c.leadsTo, dir.hostPath(copied));
        ASSERT_TRUE(disk.copy(dir.write("site/source.htm", "copied by the run"), dir.path(copied)));
        EXPECT_FALSE(fs::is_symlink(dir.hostPath(copied)));
        EXPECT_EQ(dir.read(copied), "copied by the run");
        EXPECT_EQ(dir.read("victim"), "the user's own file");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.hostPath("site/out")), fs::directory_iterator()), 8);
}

// A file of the longest name the system takes can be written and copied: the temporary file beside
// it has a short name of one length, whatever the target's.
TEST(FileSystem, TheLongestNameCanBeWrittenAndCopied) {
    test::TempDir dir;
    const std::string longest = std::string(NAME_MAX - 4, 'p') + ".htm";
    const std::string page = dir.path("site/" + longest);
    dir.makeDir("site");
    ASSERT_TRUE(disk.writeAtomic(page, "first"));
    ASSERT_TRUE(disk.writeAtomic(page, "second"));
    EXPECT_EQ(dir.read("site/" + longest), "second");
    const std::string copy = std::string(NAME_MAX - 4, 'c') + ".bak";
    ASSERT_TRUE(disk.copy(page, dir.path("site/" + copy)));
    EXPECT_EQ(dir.read("site/" + copy), "second");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.hostPath("site")), fs::directory_iterator()), 2);
}

#ifndef _WIN32
// A FIFO that no one writes to: an open that waits for a writer never returns.
TEST(FileSystem, AFifoNamedLikeAFileIsNoFileAndNothingWaitsForIt) {
    test::TempDir dir;
    for (const char* name : {"a.jpg", "index.htm", "Kestrim.ini"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(::mkfifo(dir.hostPath(name).c_str(), 0600), 0);
        const std::string path = dir.path(name);
        EXPECT_FALSE(disk.canOpen(path));
        EXPECT_FALSE(disk.length(path));
        EXPECT_FALSE(disk.openableLength(path));
        EXPECT_FALSE(disk.readBytes(path));
        EXPECT_FALSE(RegularFile(path).isOpen());
        EXPECT_FALSE(disk.copy(path, dir.path("copy")));
        EXPECT_FALSE(dir.exists("copy"));
        std::string value;
        EXPECT_EQ(readProfileString("General", "SaveDir", "", value, 250, path), 0);
    }
}
#endif

// Reads made through folder handles answer as reads by whole paths do: files in folders, a file
// in a folder made after the first look, missing folders and names, folders and special names;
// nested scopes hand back to the outer one.
TEST(FolderHandles, OpensWhatWholePathsOpen) {
    test::TempDir dir;
    dir.write("a.htm", "A");
    dir.makeDir("sub");
    dir.write("sub\\b.htm", "BB");
    const auto readAll = [&] {
        std::vector<std::optional<std::string>> out;
        for (const char* name : {"a.htm", "sub\\b.htm", "sub\\c.htm", "sub", "gone\\x.htm", "sub\\..\\a.htm",
                                 "sub\\", "new\\d.htm"})
            out.push_back(disk.readBytes(dir.path(name)));
        return out;
    };
    const auto plain = readAll();
    EXPECT_EQ(plain[0], "A");
    EXPECT_EQ(plain[1], "BB");
    EXPECT_EQ(plain[5], "A");
    {
        const FolderHandles folders;
        EXPECT_EQ(FolderHandles::active(), &folders);
        EXPECT_EQ(readAll(), plain);
        dir.makeDir("new");
        dir.write("new\\d.htm", "D");
        dir.write("sub\\c.htm", "C");
        {
            const FolderHandles inner;
            EXPECT_EQ(disk.readBytes(dir.path("sub\\c.htm")), "C");
        }
        EXPECT_EQ(FolderHandles::active(), &folders);
        EXPECT_EQ(disk.readBytes(dir.path("new\\d.htm")), "D");
        EXPECT_EQ(disk.readBytes(dir.path("sub\\c.htm")), "C");
    }
    EXPECT_EQ(FolderHandles::active(), nullptr);
}

#if defined(__linux__)
std::size_t openHandleCount() {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                                  std::filesystem::directory_iterator()));
}

// "d<i>", built by appending: GCC 12 warns falsely about "d" + std::to_string(i) at -O3.
std::string folderName(int i) {
    std::string name = "d";
    name += std::to_string(i);
    return name;
}

// A site of more folders than the pass may hold handles for still reads right, and the pass
// holds no more than its share of the process's handles: a quarter of the limit.
TEST(FolderHandles, HoldsAQuarterOfTheProcessLimitAtMost) {
    test::TempDir dir;
    constexpr int folderCount = 40;
    for (int i = 0; i < folderCount; ++i) {
        dir.makeDir(folderName(i));
        dir.write(folderName(i) + "\\p.htm", std::to_string(i));
    }
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    const std::size_t before = openHandleCount();
    rlimit lowered = saved;
    lowered.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
    std::size_t most = 0;
    {
        const FolderHandles folders;
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < folderCount; ++i) {
                EXPECT_EQ(disk.readBytes(dir.path(folderName(i) + "\\p.htm")), std::to_string(i));
                most = std::max(most, openHandleCount());
            }
        }
    }
    setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_LE(most, before + 16);
    EXPECT_EQ(openHandleCount(), before);
}
#endif

} // namespace
} // namespace kestrim::platform
