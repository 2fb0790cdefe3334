// A setting of the running kernel (/proc/sys) given a value for the time of a
// test and put back afterwards, for the behaviours that depend on one. The
// setting is the whole machine's: tests that run side by side (ctest -j)
// take turns through a lock file, so none puts back a value while another
// relies on the one it set.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>

namespace testing_support {

class KernelSetting {
public:
    // `name` as sysctl spells it with slashes, e.g. "fs/protected_symlinks".
    KernelSetting(const std::string& name, const std::string& value)
        : m_lock(TakeLock()), m_file("/proc/sys/" + name), m_old(Read())
    {
        if (m_old.empty()) {
            m_why = m_file + " cannot be read";
            return;
        }
        if (m_old != value && !Write(value)) {
            m_why = m_file + " is " + m_old + " and cannot be set to " + value;
            m_old.clear();
            return;
        }
        if (Read() != value)
            m_why = m_file + " does not hold " + value;
    }
    ~KernelSetting()
    {
        if (!m_old.empty() && Read() != m_old)
            Write(m_old);
        if (m_lock >= 0)
            ::close(m_lock); // lets the next test have its turn
    }
    KernelSetting(const KernelSetting&) = delete;
    KernelSetting& operator=(const KernelSetting&) = delete;

    // Empty when the setting holds the value; else why not, for a skip.
    const std::string& why() const { return m_why; }

private:
    // Waits for the turn of this test; -1 when no lock file can be had.
    static int TakeLock()
    {
        const int fd = ::open("/tmp/zelk-test-kernel-settings.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd >= 0) {
            while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
        return fd;
    }

    std::string Read() const
    {
        std::ifstream in(m_file);
        std::string value;
        in >> value;
        return value;
    }
    bool Write(const std::string& value) const
    {
        std::ofstream out(m_file);
        out << value << '\n';
        out.flush();
        return static_cast<bool>(out);
    }

    int m_lock;
    std::string m_file;
    std::string m_old;
    std::string m_why;
};

} // namespace testing_support
