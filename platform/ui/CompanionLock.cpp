#include "platform/ui/CompanionLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace platform::ui {

namespace {

// Tries before a companion that keeps being removed under this one counts as not taken.
constexpr int kAttempts = 20;
// A shared lock refused looks again a few times, a moment apart: the last user letting go holds
// it alone while removing the companion.
constexpr int kSharePauses = 3;
constexpr useconds_t kSharePause = 5000;

int openCompanion(const std::filesystem::path& companion) {
    int fd;
    do {
        fd = ::open(companion.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    // Another user's companion that this one may not write can still be locked.
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        do {
            fd = ::open(companion.c_str(), O_RDONLY | O_CLOEXEC);
        } while (fd < 0 && errno == EINTR);
    }
    return fd;
}

int lockWithoutWaiting(int fd, bool exclusive) {
    int result;
    do {
        result = ::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result;
}

// The locked descriptor is still the file of that name: the last holder before may have removed
// it between this one's open and its lock.
bool stillNamed(int fd, const std::filesystem::path& companion) {
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) != 0 || ::stat(companion.c_str(), &named) != 0) return false;
    return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace

CompanionLock::~CompanionLock() { release(); }

CompanionLock::CompanionLock(CompanionLock&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_companion(std::move(other.m_companion)) {}

CompanionLock& CompanionLock::operator=(CompanionLock&& other) noexcept {
    if (this != &other) {
        release();
        m_fd = std::exchange(other.m_fd, -1);
        m_companion = std::move(other.m_companion);
    }
    return *this;
}

std::filesystem::path CompanionLock::companionOf(const std::filesystem::path& file) {
    std::filesystem::path companion = file;
    companion += ".lock";
    return companion;
}

CompanionLock::Taken CompanionLock::share(const std::filesystem::path& file) { return take(file, false); }

CompanionLock::Taken CompanionLock::takeExclusive(const std::filesystem::path& file) { return take(file, true); }

CompanionLock::Taken CompanionLock::take(const std::filesystem::path& file, bool exclusive) {
    release();
    const std::filesystem::path companion = companionOf(file);
    int pauses = exclusive ? 0 : kSharePauses;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const int fd = openCompanion(companion);
        if (fd < 0) return Taken::Failed;
        if (lockWithoutWaiting(fd, exclusive) != 0) {
            if (errno != EWOULDBLOCK) {
                ::close(fd);
                return Taken::Failed;
            }
            // The last user letting go holds it alone for the moment it takes to remove it.
            const bool removed = !stillNamed(fd, companion);
            ::close(fd);
            if (removed) continue;
            if (pauses-- <= 0) return Taken::InUse;
            ::usleep(kSharePause);
            continue;
        }
        if (stillNamed(fd, companion)) {
            m_fd = fd;
            m_companion = companion;
            return Taken::Held;
        }
        ::close(fd);
    }
    return Taken::Failed;
}

void CompanionLock::release() {
    if (m_fd < 0) return;
    // Alone (or made alone without waiting), this holder removes the companion; with others
    // still holding it, it stays for them.
    if (lockWithoutWaiting(m_fd, true) == 0 && stillNamed(m_fd, m_companion)) ::unlink(m_companion.c_str());
    ::close(m_fd);
    m_fd = -1;
    m_companion.clear();
}

}  // namespace platform::ui
