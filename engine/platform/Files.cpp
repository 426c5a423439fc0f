#include "engine/platform/Files.h"

#include "engine/platform/Log.h"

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

// What a file system entry is, for messages about one that is not a regular file.
const char* KindOf(mode_t mode) {
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    return "a special file";
}

Error NotRegular(const std::filesystem::path& path, std::string_view what, mode_t mode) {
    std::string message = path.string();
    message.append(": ").append(what).append(": not a regular file but ").append(KindOf(mode));
    return Error{std::move(message)};
}

Error TooLarge(const std::filesystem::path& path, std::uint64_t size) {
    return Error{path.string() + ": cannot read: larger than the " + std::to_string(kMaxReadFileSize >> 20) +
                 " MiB limit for the game's files (" + std::to_string(size) + " bytes)"};
}

// Only regular files are read: a device or a pipe may never end, or never start. The entry is
// looked at before it is opened (opening some devices does something), and again once open, in
// case it was swapped in between; the open does not wait for a pipe's writer.
template <class Bytes>
Result<Bytes> ReadWholeFile(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return SystemError(path, "cannot open", errno);
    if (S_ISDIR(info.st_mode)) return SystemError(path, "cannot read", EISDIR);
    if (!S_ISREG(info.st_mode)) return NotRegular(path, "cannot read", info.st_mode);
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.valid()) return SystemError(path, "cannot open", errno);
    if (::fstat(file.get(), &info) != 0) return SystemError(path, "cannot read", errno);
    if (S_ISDIR(info.st_mode)) return SystemError(path, "cannot read", EISDIR);
    if (!S_ISREG(info.st_mode)) return NotRegular(path, "cannot read", info.st_mode);
    if (static_cast<std::uint64_t>(info.st_size) > kMaxReadFileSize)
        return TooLarge(path, static_cast<std::uint64_t>(info.st_size));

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
        // A file that grows while it is read is held to the same limit.
        if (bytes.size() > kMaxReadFileSize) return TooLarge(path, bytes.size());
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

// Links followed before a write gives up, as the system does.
constexpr int kMaxLinks = 40;

// The file a write to `path` replaces: `path` itself, or where its chain of links ends, so a
// link stays a link and the file it names is the one replaced. Only a regular file, or nothing
// yet, is replaced: a folder, a device, a pipe or a socket is refused.
Result<std::filesystem::path> WriteTarget(const std::filesystem::path& path) {
    std::filesystem::path target = path;
    for (int links = 0;; ++links) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0) {
            // Nothing there: a new file (a missing folder shows when the temporary file is made).
            if (errno == ENOENT) return target;
            return SystemError(path, "cannot replace", errno);
        }
        if (S_ISREG(info.st_mode)) return target;
        if (S_ISDIR(info.st_mode)) return SystemError(path, "cannot replace", EISDIR);
        if (!S_ISLNK(info.st_mode)) return NotRegular(path, "cannot replace", info.st_mode);
        if (links == kMaxLinks) return SystemError(path, "cannot replace", ELOOP);
        std::error_code ec;
        const std::filesystem::path link = std::filesystem::read_symlink(target, ec);
        if (ec) return SystemError(path, "cannot follow the link", ec.value());
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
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
    Result<std::filesystem::path> found = WriteTarget(path);
    if (!found) return Error{found.error()};
    const std::filesystem::path& target = found.value();
    std::filesystem::path temporary = target;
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
    if (::rename(temporary.c_str(), target.c_str()) != 0) return fail("cannot replace", errno);
    SyncFolder(target.parent_path());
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

std::filesystem::path BackupPath(const std::filesystem::path& file, const std::filesystem::path& folder, int index) {
    return folder / (file.filename().string() + "." + std::to_string(index));
}

Result<void> RotateBackups(const std::filesystem::path& file, const std::filesystem::path& folder, int keep) {
    if (keep < 1) return Error{folder.string() + ": cannot keep backups: " + std::to_string(keep) + " backups asked for"};
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0 && errno == ENOENT) return {};
    Result<std::vector<uint8_t>> current = ReadBinaryFile(file);
    if (!current) return Error{"cannot keep a backup: " + current.error()};
    if (Result<void> made = EnsureDirectory(folder); !made) return Error{"cannot keep a backup: " + made.error()};
    std::filesystem::path staged = folder / (file.filename().string() + ".new");
    if (Result<void> copied = WriteFileAtomic(staged, current.value()); !copied)
        return Error{"cannot keep a backup: " + copied.error()};
    for (int index = keep - 1; index >= 1; --index) {
        const std::filesystem::path older = BackupPath(file, folder, index);
        if (::rename(older.c_str(), BackupPath(file, folder, index + 1).c_str()) != 0 && errno != ENOENT)
            return SystemError(older, "cannot move the backup", errno);
    }
    if (::rename(staged.c_str(), BackupPath(file, folder, 1).c_str()) != 0)
        return SystemError(staged, "cannot move the backup", errno);
    SyncFolder(folder);
    return {};
}

Result<void> WriteFileKeepingBackups(const std::filesystem::path& file, std::string_view bytes,
                                     const std::filesystem::path& folder, int keep) {
    Result<std::string> current = ReadTextFile(file);
    if (!current || current.value() != bytes) {
        if (Result<void> kept = RotateBackups(file, folder, keep); !kept)
            Log::Warning("No backup of " + file.string() + " kept in " + folder.string() + ": " + kept.error() +
                         "; saving without one");
    }
    return WriteFileAtomic(file, bytes);
}

std::vector<BackupFile> ListBackups(const std::filesystem::path& file, const std::filesystem::path& folder, int keep) {
    std::vector<BackupFile> found;
    for (int index = 1; index <= keep; ++index) {
        const std::filesystem::path path = BackupPath(file, folder, index);
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        found.push_back({index, path, static_cast<std::uint64_t>(info.st_size), static_cast<std::int64_t>(info.st_mtime)});
    }
    return found;
}

Result<void> RestoreBackup(const std::filesystem::path& file, const std::filesystem::path& folder, int index,
                           int keep) {
    if (index < 1 || index > keep)
        return Error{"there is no backup " + std::to_string(index) + ": backups are numbered 1 to " + std::to_string(keep)};
    Result<std::vector<uint8_t>> backup = ReadBinaryFile(BackupPath(file, folder, index));
    if (!backup) return Error{"cannot restore the backup: " + backup.error()};
    if (Result<void> kept = RotateBackups(file, folder, keep); !kept)
        return Error{kept.error() + "; the current file is left as it is"};
    return WriteFileAtomic(file, backup.value());
}

}  // namespace engine
