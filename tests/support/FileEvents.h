// What the kernel reports of a file or folder (inotify): opens, and files
// renamed into a folder.
#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace testing_support {

class FileEvents {
public:
    // Watches `path` for the events of `mask` (IN_OPEN, IN_MOVED_TO, ...).
    FileEvents(const std::string& path, std::uint32_t mask)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        ::inotify_add_watch(m_fd, path.c_str(), mask);
    }
    ~FileEvents() { ::close(m_fd); }
    FileEvents(const FileEvents&) = delete;
    FileEvents& operator=(const FileEvents&) = delete;

    // How many events came since the last call; with `name`, only those of
    // the entry of that name in the watched folder; with `only`, only those
    // of these kinds.
    int Count(const std::string& name = std::string(), std::uint32_t only = ~0U)
    {
        int count = 0;
        alignas(inotify_event) char buf[8192];
        for (ssize_t n; (n = ::read(m_fd, buf, sizeof buf)) > 0;) {
            for (char* p = buf; p < buf + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                if ((e->mask & only) && (name.empty() || (e->len && name == e->name)))
                    ++count;
                p += sizeof(inotify_event) + e->len;
            }
        }
        return count;
    }

private:
    int m_fd;
};

} // namespace testing_support
