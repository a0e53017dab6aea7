/*
 * Keeps the pretended disk changes of a dry run in one State, which the constructor publishes
 * through the atomic pointer and the destructor frees. The functions in `memory` load that
 * pointer, have no effect or find nothing when it is null, and otherwise work on the State under
 * its mutex, with paths spelt by key(). The mutex lives inside the State, so calls on other
 * threads must have ended before the MemoryWrites object goes.
 */
#include "platform/MemoryWrites.h"

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

namespace kestrim::platform {
namespace {

namespace fs = std::filesystem;

struct State {
    std::mutex mutex;
    std::map<std::string, memory::File> files; // by normalised host path
    std::set<std::string> directories;
};

std::atomic<State*> current{nullptr};

// Normalises by spelling only: "/a/./b/../c/" becomes "/a/c", and links are not followed. The loop
// drops the trailing separator that lexically_normal keeps, but leaves the root "/" whole.
std::string key(std::string_view hostPath) {
    std::string normal = fs::path(hostPath).lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return normal;
}

std::string parentKey(const std::string& k) { return fs::path(k).parent_path().string(); }

} // namespace

MemoryWrites::MemoryWrites() {
    State* expected = nullptr;
    auto* state = new State;
    if (!current.compare_exchange_strong(expected, state)) {
        delete state;
        std::terminate(); // two dry runs at once would see each other's writes
    }
}

MemoryWrites::~MemoryWrites() { delete current.exchange(nullptr); }

namespace memory {

bool active() { return current.load() != nullptr; }

std::optional<File> file(std::string_view hostPath) {
    State* state = current.load();
    if (!state)
        return std::nullopt;
    const std::lock_guard lock(state->mutex);
    const auto it = state->files.find(key(hostPath));
    if (it == state->files.end())
        return std::nullopt;
    return it->second;
}

bool madeDirectory(std::string_view hostPath) {
    State* state = current.load();
    if (!state)
        return false;
    const std::lock_guard lock(state->mutex);
    return state->directories.count(key(hostPath)) > 0;
}

void namesIn(std::string_view hostDirectory, std::vector<std::string>& present, std::vector<std::string>& deleted) {
    State* state = current.load();
    if (!state)
        return;
    const std::string dir = key(hostDirectory);
    const std::lock_guard lock(state->mutex);
    // Comparing parents picks direct children only: "/s/a/x.htm" is listed for "/s/a", not for
    // "/s". Names are appended; what the vectors already hold stays.
    for (const auto& [path, entry] : state->files)
        if (parentKey(path) == dir)
            (entry.deleted ? deleted : present).push_back(fs::path(path).filename().string());
}

void write(std::string_view hostPath, std::string bytes) {
    State* state = current.load();
    if (!state)
        return;
    const std::lock_guard lock(state->mutex);
    state->files[key(hostPath)] = File{false, std::make_shared<const std::string>(std::move(bytes)), {}};
}

void copy(std::string_view source, std::string_view target) {
    State* state = current.load();
    if (!state)
        return;
    const std::lock_guard lock(state->mutex);
    // Copying an entry that is itself a disk copy passes on its `disk` name, so after A to B and B
    // to C, C still names A. Bytes in memory are shared, and a later write to the source gives it
    // a new entry without changing the copy.
    const auto it = state->files.find(key(source));
    // A copy of a disk file keeps its name, not its bytes: copies of a whole site cost no memory.
    File copied = it != state->files.end() ? it->second : File{false, nullptr, key(source)};
    state->files[key(target)] = std::move(copied);
}

void remove(std::string_view hostPath) {
    State* state = current.load();
    if (!state)
        return;
    const std::lock_guard lock(state->mutex);
    // The entry stays as a mark of deletion; erasing it would let the disk's file show through
    // again.
    state->files[key(hostPath)] = File{true, nullptr, {}};
}

void makeDirectory(std::string_view hostPath) {
    State* state = current.load();
    if (!state)
        return;
    const std::lock_guard lock(state->mutex);
    state->directories.insert(key(hostPath));
}

} // namespace memory
} // namespace kestrim::platform
