#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "platform/ui/CompanionLock.h"

// Test support: another program that holds a file's companion lock, shared or exclusively, in a
// process of its own until the object goes. `taken` says what it got.
class LockingProcess {
public:
    using Taken = platform::ui::CompanionLock::Taken;

    LockingProcess(const std::filesystem::path& file, bool exclusive) {
        int toChild[2];
        int fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) throw std::runtime_error("pipe failed");
        m_pid = ::fork();
        if (m_pid < 0) throw std::runtime_error("fork failed");
        if (m_pid == 0) {
            ::close(toChild[1]);
            ::close(fromChild[0]);
            platform::ui::CompanionLock lock;
            const char taken = static_cast<char>(exclusive ? lock.takeExclusive(file) : lock.share(file));
            (void)!::write(fromChild[1], &taken, 1);
            char end;
            (void)!::read(toChild[0], &end, 1);  // until the parent closes its end
            lock.release();
            ::_exit(0);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        m_toChild = toChild[1];
        char answer = static_cast<char>(Taken::Failed);
        if (::read(fromChild[0], &answer, 1) != 1) answer = static_cast<char>(Taken::Failed);
        ::close(fromChild[0]);
        taken = static_cast<Taken>(answer);
    }
    ~LockingProcess() {
        ::close(m_toChild);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
    LockingProcess(const LockingProcess&) = delete;
    LockingProcess& operator=(const LockingProcess&) = delete;

    Taken taken = Taken::Failed;

private:
    pid_t m_pid = -1;
    int m_toChild = -1;
};
