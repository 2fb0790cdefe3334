#include "platform/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <string>

namespace atomicfile {
namespace {

constexpr std::string_view kTempPrefix = ".zelk-";
constexpr std::size_t kTempRandom = 8;
// Links followed before giving up, as the kernel does.
constexpr int kMaxLinks = 40;

// A step's failure with its errno; Replace adds the path it was given.
errors::Error CreateFailed(int error)
{
    return errors::Fail(errors::Kind::CreateFailed, error);
}

errors::Error WriteFailed(int error)
{
    return errors::Fail(errors::Kind::WriteFailed, error);
}

class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { Close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    void reset(int fd)
    {
        Close();
        m_fd = fd;
    }
    // Closes now and gives close's errno, 0 when it succeeded.
    int Close()
    {
        if (m_fd < 0)
            return 0;
        const int result = ::close(m_fd);
        m_fd = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A setting of the kernel's link protections (/proc/sys/fs/...), read anew
// for every write. Where it cannot be read, the protection is taken to be on,
// as distributions set it.
int KernelProtection(const char* name)
{
    const std::string file = std::string("/proc/sys/fs/") + name;
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    char text[16] = {};
    if (fd.get() < 0 || ::read(fd.get(), text, sizeof text - 1) <= 0 || text[0] < '0' || text[0] > '9')
        return 1;
    return text[0] - '0';
}

// The user that the kernel checks file access for (the file-system uid).
uid_t FollowerUid()
{
    // An invalid uid changes nothing and gives the current one.
    return static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1)));
}

// Whether the kernel follows, for this process, the link `link` found in the
// folder `folder` while fs.protected_symlinks is on: a link in a sticky
// world-writable folder only when the follower or the folder's owner owns it.
bool MayFollow(const struct stat& link, const struct stat& folder)
{
    if (link.st_uid == FollowerUid())
        return true;
    if ((folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH))
        return true;
    return folder.st_uid == link.st_uid;
}

// Whether the kernel lets this process open the existing regular file `file`
// of the folder `folder` for creation while fs.protected_regular is
// `level`: in a sticky folder that others (level 1) or the group (level 2)
// may write, only a file of this process's user or of the folder's owner.
bool MayCreateOver(const struct stat& file, const struct stat& folder, int level)
{
    if (level == 0 || !S_ISREG(file.st_mode) || !(folder.st_mode & S_ISVTX)
        || file.st_uid == folder.st_uid || file.st_uid == FollowerUid())
        return true;
    return !(folder.st_mode & S_IWOTH) && !(level >= 2 && (folder.st_mode & S_IWGRP));
}

// How links are followed: as the kernel follows them for this process, or
// wherever they say.
enum class Follow { AsKernel, Unchecked };

// Follows symbolic links from `path` until it names no link: the file that
// is to be replaced (which need not exist yet). Each link is looked at and
// read through one descriptor, so that what is checked is what is followed;
// a link the kernel would not follow (fs.protected_symlinks) gives EACCES,
// as the kernel gives it. Gives 0 or an errno.
int FollowLinks(std::string& path, Follow follow = Follow::AsKernel)
{
    const bool protectedLinks = follow == Follow::AsKernel && KernelProtection("protected_symlinks") != 0;
    for (int links = 0; links <= kMaxLinks; ++links) {
        Fd dir(::open(FolderOf(path).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (dir.get() < 0)
            return errno == ENOENT ? 0 : errno;
        Fd link(::openat(dir.get(), NameOf(path).c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (link.get() < 0)
            return errno == ENOENT ? 0 : errno;
        struct stat st {};
        if (::fstat(link.get(), &st) != 0)
            return errno;
        if (!S_ISLNK(st.st_mode))
            return 0;
        struct stat folder {};
        if (protectedLinks && (::fstat(dir.get(), &folder) != 0 || !MayFollow(st, folder)))
            return EACCES;
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        for (;;) {
            const ssize_t n = ::readlinkat(link.get(), "", target.data(), target.size());
            if (n < 0)
                return errno;
            if (static_cast<std::size_t>(n) < target.size()) {
                target.resize(static_cast<std::size_t>(n));
                break;
            }
            target.resize(target.size() * 2);
        }
        if (target.empty())
            return ENOENT;
        const std::size_t slash = path.rfind('/');
        path = target.front() == '/' || slash == std::string::npos
                   ? target
                   : path.substr(0, slash + 1) + target;
    }
    return ELOOP;
}

std::string TemporaryName()
{
    static constexpr char kChars[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char random[kTempRandom] = {};
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        // No random bytes: the process id and a counter still differ from
        // every other writer's name; an existing name is tried again anyway.
        static unsigned counter = 0;
        unsigned long seed = static_cast<unsigned long>(::getpid()) * 2654435761u + ++counter;
        for (unsigned char& c : random) {
            c = static_cast<unsigned char>(seed);
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        }
    }
    std::string name(kTempPrefix);
    for (unsigned char c : random)
        name += kChars[c % (sizeof kChars - 1)];
    return name;
}

bool TmpfileUnsupported(int error)
{
    // Kernels and file systems without O_TMPFILE say so in one of these ways.
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOSYS;
}

// A named temporary file in the folder `dir`, created exclusively.
int CreateNamedTemporary(int dir, std::string& name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryName();
        const int fd = ::openat(dir, name.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Gives the unnamed file `fd` a temporary name in the folder `dir`.
int LinkTemporary(int fd, int dir, std::string& name)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryName();
        if (::linkat(AT_FDCWD, self.c_str(), dir, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        if (errno == EEXIST)
            continue;
        if (errno != ENOENT)
            return errno;
        // Without /proc, the same by the descriptor itself (needs privilege).
        if (::linkat(fd, "", dir, name.c_str(), AT_EMPTY_PATH) == 0)
            return 0;
        if (errno == EEXIST)
            continue;
        return errno;
    }
    return EEXIST;
}

int WriteAll(int fd, const Pieces& pieces)
{
    for (const std::string_view bytes : pieces) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return n < 0 ? errno : ENOSPC;
            done += static_cast<std::size_t>(n);
        }
    }
    return 0;
}

// The replaced file's owner, group and permission bits onto the new one.
// The owner and group only where the process may give them.
int TakeOver(int fd, const struct stat& old)
{
    struct stat now {};
    if (::fstat(fd, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid)) {
        // Where the owner cannot be given, the group alone may be; where
        // neither, the file stays the writer's.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0
            && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
        }
    }
    return ::fchmod(fd, old.st_mode & 0777) == 0 ? 0 : errno;
}

std::size_t SizeOf(const Pieces& pieces)
{
    std::size_t size = 0;
    for (const std::string_view bytes : pieces)
        size += bytes.size();
    return size;
}

// The plain overwrite, for a folder that cannot take a temporary file. The
// new size is reserved first, so that a full disk fails before a byte of the
// old file is changed; the new bytes then go over the old ones from the
// start, and only then is an old tail cut off. A file system that cannot
// reserve space cannot promise that, and the file is not touched there.
errors::Error OverwriteInPlace(int dir, const std::string& name, const Pieces& pieces)
{
    Fd fd(::openat(dir, name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        return CreateFailed(errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return CreateFailed(errno);
    if (!S_ISREG(st.st_mode))
        return CreateFailed(EACCES);
    const std::size_t size = SizeOf(pieces);
    if (size > static_cast<std::size_t>(std::numeric_limits<off_t>::max()))
        return WriteFailed(EFBIG);
    if (size > 0) {
        int reserved;
        while ((reserved = ::fallocate(fd.get(), 0, 0, static_cast<off_t>(size))) != 0 && errno == EINTR) {
        }
        if (reserved != 0)
            return WriteFailed(errno);
    }
    if (const int error = WriteAll(fd.get(), pieces))
        return WriteFailed(error);
    if (::ftruncate(fd.get(), static_cast<off_t>(size)) != 0)
        return WriteFailed(errno);
    if (::fsync(fd.get()) != 0 && errno != EINVAL)
        return WriteFailed(errno);
    if (const int error = fd.Close())
        return WriteFailed(error);
    return {};
}

// Replace without the path in its outcome.
errors::Error ReplaceFile(const std::string& path, const Pieces& pieces)
{
    if (path.empty() || path.back() == '/')
        return CreateFailed(path.empty() ? ENOENT : EISDIR);

    std::string target = path;
    if (const int error = FollowLinks(target))
        return CreateFailed(error);
    const std::string name = NameOf(target);
    if (name.empty())
        return CreateFailed(EISDIR);

    Fd dir(::open(FolderOf(target).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        return CreateFailed(errno);

    // The file that is replaced, read without following links.
    struct stat old {};
    bool exists = false;
    if (::fstatat(dir.get(), name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0) {
        exists = true;
        if (S_ISDIR(old.st_mode))
            return CreateFailed(EISDIR);
        if (!S_ISREG(old.st_mode) || !(old.st_mode & S_IWUSR))
            return CreateFailed(EACCES);
        if (::faccessat(dir.get(), name.c_str(), W_OK, AT_EACCESS) != 0)
            return CreateFailed(errno);
        // Another user's file in a sticky folder that others may write is
        // refused as the kernel refuses to open it for creation.
        struct stat folder {};
        if (::fstat(dir.get(), &folder) != 0)
            return CreateFailed(errno);
        if (!MayCreateOver(old, folder, KernelProtection("protected_regular")))
            return CreateFailed(EACCES);
    } else if (errno != ENOENT) {
        return CreateFailed(errno);
    }

    std::string tempName;
    bool named = false;
    Fd fd(::openat(dir.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (fd.get() < 0 && TmpfileUnsupported(errno)) {
        fd.reset(CreateNamedTemporary(dir.get(), tempName));
        named = true;
    }
    if (fd.get() < 0) {
        const int error = errno;
        if (exists && (error == EACCES || error == EPERM))
            return OverwriteInPlace(dir.get(), name, pieces);
        return CreateFailed(error);
    }
    const auto dropNamed = [&] {
        if (named)
            ::unlinkat(dir.get(), tempName.c_str(), 0);
    };

    int error = WriteAll(fd.get(), pieces);
    if (!error && exists)
        error = TakeOver(fd.get(), old);
    if (!error && ::fsync(fd.get()) != 0 && errno != EINVAL)
        error = errno;
    if (error) {
        fd.Close();
        dropNamed();
        return WriteFailed(error);
    }
    if (!named) {
        if (const int linkError = LinkTemporary(fd.get(), dir.get(), tempName))
            return CreateFailed(linkError);
        named = true;
    }
    if (const int closeError = fd.Close()) {
        dropNamed();
        return WriteFailed(closeError);
    }
    if (::renameat(dir.get(), tempName.c_str(), dir.get(), name.c_str()) != 0) {
        const int renameError = errno;
        dropNamed();
        return CreateFailed(renameError);
    }
    return {};
}

} // namespace

errors::Error Replace(const std::string& path, std::string_view bytes)
{
    return Replace(path, Pieces{bytes});
}

errors::Error Replace(const std::string& path, const Pieces& pieces)
{
    errors::Error error = ReplaceFile(path, pieces);
    if (error)
        error.path = path;
    return error;
}

namespace {

// The path of the file that `path` leads to: its links followed wherever they
// lead (the path as given where that fails), its folder as the system
// resolves it. `exists` and `st` learn whether that file exists and what it is.
std::string Resolved(const std::string& path, struct stat& st, bool& exists)
{
    std::string target = path;
    if (FollowLinks(target, Follow::Unchecked) != 0)
        target = path;
    exists = ::stat(target.c_str(), &st) == 0;
    std::string folder = FolderOf(target);
    if (char* real = ::realpath(folder.c_str(), nullptr)) {
        folder = real;
        std::free(real);
        if (folder.back() != '/')
            folder += '/';
    }
    return folder + NameOf(target);
}

} // namespace

bool SameTarget(const std::string& a, const std::string& b)
{
    struct stat sa {}, sb {};
    bool aExists = false, bExists = false;
    const std::string ra = Resolved(a, sa, aExists);
    const std::string rb = Resolved(b, sb, bExists);
    if (aExists || bExists)
        return aExists && bExists && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return ra == rb;
}

bool IsTemporaryName(std::string_view name)
{
    if (name.size() != kTempPrefix.size() + kTempRandom || name.substr(0, kTempPrefix.size()) != kTempPrefix)
        return false;
    for (const char c : name.substr(kTempPrefix.size()))
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

std::size_t RemoveLeftoverTemporaries(const std::string& folder, const struct timespec& before)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    const auto older = [&before](const struct timespec& t) {
        return t.tv_sec < before.tv_sec || (t.tv_sec == before.tv_sec && t.tv_nsec < before.tv_nsec);
    };
    std::size_t removed = 0;
    while (const struct dirent* d = ::readdir(dir)) {
        if (!IsTemporaryName(d->d_name))
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(st.st_mode) && older(st.st_mtim)
            && ::unlinkat(::dirfd(dir), d->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

} // namespace atomicfile
