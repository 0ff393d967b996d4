#include "platform/ui/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <system_error>

namespace platform::ui {

namespace {

bool failWith(int code, std::string* error) {
    if (error) *error = std::system_category().message(code);
    return false;
}

// A new name beside the target; O_EXCL makes sure that no other file is taken over.
int createTemporary(const std::filesystem::path& target, std::filesystem::path& temporary) {
    std::random_device seed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target;
        temporary += ".tmp" + std::to_string(seed());
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

bool replaceFileContents(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
    // A link stays a link: the file it points to is the one replaced, followed link by link so
    // that a link pointing nowhere still names its target. A target in a folder that does not
    // exist fails below, when the temporary file can't be made beside it.
    std::error_code ec;
    std::filesystem::path target = path;
    for (int links = 0; std::filesystem::symlink_status(target, ec).type() == std::filesystem::file_type::symlink; ++links) {
        if (links == 40) return failWith(ELOOP, error);  // as the system gives up on a loop
        const std::filesystem::path next = std::filesystem::read_symlink(target, ec);
        if (ec) return failWith(ec.value(), error);
        target = next.is_absolute() ? next : target.parent_path() / next;
    }

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    std::filesystem::path temporary;
    const int fd = createTemporary(target, temporary);
    if (fd < 0) return failWith(errno, error);

    // The replacement keeps the old file's permissions, as an edit in place would.
    bool written = (!exists || ::fchmod(fd, old.st_mode & 07777) == 0) && writeAll(fd, bytes) && ::fsync(fd) == 0;
    int code = written ? 0 : errno;
    if (::close(fd) != 0 && written) {
        written = false;
        code = errno;
    }
    if (written && ::rename(temporary.c_str(), target.c_str()) != 0) {
        written = false;
        code = errno;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        return failWith(code, error);
    }
    return true;
}

}  // namespace platform::ui
