#pragma once

#include <filesystem>

namespace platform::ui {

// A lock that programs, on this machine or on others sharing the folder, hold on a file they use
// together: not on the file itself but on its companion "<file>.lock" beside it, so that the
// file's own descriptors and the locks a library keeps on them are never touched (closing a
// second descriptor of a file drops every POSIX lock the process holds on it). Any number of
// users share it; one that means to remove or replace the file takes it exclusively, never
// waiting, and is refused while anyone else holds it, in this process or another. The last one
// to let go removes the companion file; a user that opened the companion just before it went
// notices and takes the new one. Plain POSIX without Qt.
class CompanionLock {
public:
    enum class Taken {
        Held,    // the lock is held
        InUse,   // another holds it in a way that excludes this one
        Failed,  // the companion file could not be made or locked (no rights, no such folder)
    };

    CompanionLock() = default;
    ~CompanionLock();
    CompanionLock(CompanionLock&& other) noexcept;
    CompanionLock& operator=(CompanionLock&& other) noexcept;
    CompanionLock(const CompanionLock&) = delete;
    CompanionLock& operator=(const CompanionLock&) = delete;

    // Shared with every other user of the file; refused while one holds it exclusively. Lets go
    // of whatever this object held before.
    Taken share(const std::filesystem::path& file);
    // Alone; refused while any other holds it, shared or exclusively. Lets go of whatever this
    // object held before.
    Taken takeExclusive(const std::filesystem::path& file);
    bool held() const { return m_fd >= 0; }
    // Lets go; the companion file goes too when no one else holds it.
    void release();

    static std::filesystem::path companionOf(const std::filesystem::path& file);

private:
    Taken take(const std::filesystem::path& file, bool exclusive);

    int m_fd = -1;
    std::filesystem::path m_companion;
};

}  // namespace platform::ui
