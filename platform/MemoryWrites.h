#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A dry run: while a MemoryWrites object lives, the file services of this layer write nothing to
// the disk. Every write, copy, delete and new directory goes into memory instead, and every read
// and existence test sees the disk as those writes would have left it. So the whole processing
// runs as it would, and what it would write can be counted, without a byte written. One at a time
// in the process; the services may be called from several threads meanwhile.
namespace kestrim::platform {

class MemoryWrites {
public:
    MemoryWrites();
    ~MemoryWrites();
    MemoryWrites(const MemoryWrites&) = delete;
    MemoryWrites& operator=(const MemoryWrites&) = delete;
};

// What the file services ask while a dry run is on. Paths in host form.
namespace memory {

// A file as the dry run sees it.
struct File {
    bool deleted = false;
    std::shared_ptr<const std::string> bytes; // written in memory; nullptr with `disk` set
    std::string disk;                          // a copy: the disk file whose bytes it has
};

bool active();
// The file at the path when the dry run wrote, copied or deleted it; nullopt when the disk answers.
std::optional<File> file(std::string_view hostPath);
// A directory the dry run made.
bool madeDirectory(std::string_view hostPath);
// The names of the files the dry run wrote or copied directly in the directory, and of those it
// deleted there.
void namesIn(std::string_view hostDirectory, std::vector<std::string>& present, std::vector<std::string>& deleted);

void write(std::string_view hostPath, std::string bytes);
// `source` is the file to copy from: a file of the dry run or a disk file.
void copy(std::string_view source, std::string_view target);
void remove(std::string_view hostPath);
void makeDirectory(std::string_view hostPath);

} // namespace memory
} // namespace kestrim::platform
