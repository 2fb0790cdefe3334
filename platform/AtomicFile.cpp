#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace atomicfile {
namespace {

Result Fail(Result::Kind kind, int error)
{
    return Result{kind, error};
}

mode_t DefaultMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

Result Replace(const std::string& path, std::string_view bytes)
{
    if (path.empty() || path.back() == '/')
        return Fail(Result::Kind::CreateFailed, path.empty() ? ENOENT : EISDIR);

    mode_t mode = DefaultMode();
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return Fail(Result::Kind::CreateFailed, EISDIR);
        if (!S_ISREG(st.st_mode))
            return Fail(Result::Kind::CreateFailed, EACCES);
        if (!(st.st_mode & S_IWUSR))
            return Fail(Result::Kind::CreateFailed, EACCES);
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        return Fail(Result::Kind::CreateFailed, errno);
    }

    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temp = folder + "." + name + ".XXXXXX";
    std::vector<char> buf(temp.begin(), temp.end());
    buf.push_back('\0');
    const int fd = ::mkstemp(buf.data());
    if (fd < 0)
        return Fail(Result::Kind::CreateFailed, errno);
    temp.assign(buf.data());

    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            ::close(fd);
            ::unlink(temp.c_str());
            return Fail(Result::Kind::WriteFailed, error);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return Fail(Result::Kind::WriteFailed, error);
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return Fail(Result::Kind::WriteFailed, error);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return Fail(Result::Kind::CreateFailed, error);
    }
    return {};
}

} // namespace atomicfile
