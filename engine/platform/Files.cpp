#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

namespace engine {
namespace {

Error SystemError(const std::filesystem::path& path, std::string_view what, int error) {
    std::string message = path.string();
    message.append(": ").append(what).append(": ").append(std::strerror(error));
    return Error{std::move(message)};
}

// Closes the descriptor when it goes out of scope (unless released).
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and returns 0 or the errno of a failed close.
    int close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

template <class Bytes>
Result<Bytes> ReadWholeFile(const std::filesystem::path& path) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) return SystemError(path, "cannot open", errno);
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return SystemError(path, "cannot read", errno);
    if (S_ISDIR(info.st_mode)) return SystemError(path, "cannot read", EISDIR);

    Bytes bytes;
    if (info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) continue;
            return SystemError(path, "cannot read", errno);
        }
        if (count == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + count);
    }
    return bytes;
}

int WriteAll(int fd, const uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

// Makes the rename itself durable. A failure here leaves the new file in place, so it is not
// reported.
void SyncFolder(const std::filesystem::path& folder) {
    FileDescriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid()) ::fsync(dir.get());
}

}  // namespace

Result<std::string> ReadTextFile(const std::filesystem::path& path) { return ReadWholeFile<std::string>(path); }

Result<std::vector<uint8_t>> ReadBinaryFile(const std::filesystem::path& path) {
    return ReadWholeFile<std::vector<uint8_t>>(path);
}

Result<void> WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes) {
    return WriteFileAtomic(path, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

Result<void> WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    if (!path.has_filename()) return SystemError(path, "cannot write", EISDIR);
    std::filesystem::path temporary = path;
    temporary += ".tmp-" + std::to_string(::getpid());

    // A leftover of an earlier run with the same process id is stale.
    ::unlink(temporary.c_str());
    FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!file.valid()) return SystemError(path, "cannot create the temporary file", errno);

    const auto fail = [&](std::string_view what, int error) {
        if (file.valid()) file.close();
        ::unlink(temporary.c_str());
        return SystemError(path, what, error);
    };
    if (const int error = WriteAll(file.get(), bytes.data(), bytes.size())) return fail("cannot write", error);
    if (::fsync(file.get()) != 0) return fail("cannot flush to disk", errno);
    if (const int error = file.close()) return fail("cannot write", error);
    if (::rename(temporary.c_str(), path.c_str()) != 0) return fail("cannot replace", errno);
    SyncFolder(path.parent_path());
    return {};
}

Result<void> EnsureDirectory(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    std::error_code statError;
    if (std::filesystem::is_directory(path, statError)) return {};
    if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
    return Error{path.string() + ": cannot create the folder: " + ec.message()};
}

}  // namespace engine
