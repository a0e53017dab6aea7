#include "platform/RegularFile.h"

#include "platform/HostPath.h"
#include "platform/MemoryWrites.h"

#ifdef _WIN32
#error "Windows file reads are not written yet"
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kestrim::platform {

RegularFile::RegularFile(std::string_view systemPath) {
    if (systemPath.empty())
        return;
    const std::string host = toHostPath(systemPath);
    const auto written = memory::file(host);
    if (!written) {
        open(host);
    } else if (written->bytes) {
        memory_ = written->bytes;
        size_ = memory_->size();
        stamp_ = "memory:" + std::to_string(reinterpret_cast<std::uintptr_t>(memory_.get())) + ":" + std::to_string(size_);
    } else if (!written->deleted) {
        open(written->disk);
    }
}

void RegularFile::open(const std::string& hostPath) {
    // O_NONBLOCK: opening a FIFO that no one writes to would otherwise wait for ever.
    fd_ = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0)
        return;
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    size_ = static_cast<std::uint64_t>(info.st_size);
    modifiedNs_ = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp_ = std::to_string(size_) + ":" + std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino) + ":" +
             std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
}

RegularFile::~RegularFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

std::optional<std::string> RegularFile::readAt(std::uint64_t offset, std::size_t n) const {
    if (memory_)
        return offset >= memory_->size() ? std::string() : memory_->substr(static_cast<std::size_t>(offset), n);
    if (fd_ < 0)
        return std::nullopt;
    std::string bytes(n, '\0');
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(fd_, bytes.data() + done, n - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break; // the end of the file, or it shrank meanwhile: what is there is what it holds
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

} // namespace kestrim::platform
