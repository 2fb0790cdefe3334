/* Makes a folder tree slow, as on a network share that answers every request
 * late: preloaded (LD_PRELOAD), it sleeps before each call that a scan makes
 * on the tree, then makes the call as usual. The calls slowed:
 *   listing     opendir, fdopendir, readdir, readdir64
 *   attributes  stat, stat64, lstat, lstat64, fstat, fstat64, fstatat,
 *               fstatat64, statx, statfs, statfs64, fstatfs, fstatfs64,
 *               getxattr, lgetxattr, fgetxattr, listxattr, llistxattr,
 *               flistxattr
 *   opening     open, open64, openat, openat64 and their checked forms
 *               (__open_2 and the like, which fortified code calls)
 * Only a call whose path lies in the tree is slowed. For a call on a
 * descriptor, and for an *at call with a relative name, the path is the one
 * the descriptor stands for (read from /proc/self/fd).
 *
 * Environment:
 *   ZELK_SLOW_ROOT      the tree's folder; without it nothing is slowed
 *   ZELK_SLOW_US        the delay of each call in microseconds (default 1000;
 *                       ZELK_SLOW_OPEN_US is its older name)
 *   ZELK_SLOW_STALL_MS  the first listing (opendir or fdopendir) in the tree
 *                       whose path below the root holds "stall" waits that
 *                       many milliseconds first, once (a share that stops
 *                       answering for a while)
 *   ZELK_SLOW_STALL_MARK  a file made when that stall begins and removed when
 *                       it ends, so that a program can tell when it holds
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

/* The settings, read once. The root is kept as given and as the kernel
 * spells it (links resolved), since a descriptor's path is the latter. */
static char g_root[PATH_MAX];
static char g_realRoot[PATH_MAX];
static long g_delayUs;
static long g_stallMs;
static const char* g_stallMark;
static atomic_int g_stalled;
static pthread_once_t g_once = PTHREAD_ONCE_INIT;

static long EnvNumber(const char* name, long fallback)
{
    const char* text = getenv(name);
    return text && *text ? atol(text) : fallback;
}

static void StripSlashes(char* path)
{
    size_t n = strlen(path);
    while (n > 1 && path[n - 1] == '/')
        path[--n] = '\0';
}

static void ReadSettings(void)
{
    const char* root = getenv("ZELK_SLOW_ROOT");
    if (root && *root && strlen(root) < sizeof g_root) {
        strcpy(g_root, root);
        StripSlashes(g_root);
        if (!realpath(g_root, g_realRoot))
            strcpy(g_realRoot, g_root);
    }
    g_delayUs = EnvNumber("ZELK_SLOW_US", EnvNumber("ZELK_SLOW_OPEN_US", 1000));
    g_stallMs = EnvNumber("ZELK_SLOW_STALL_MS", 0);
    g_stallMark = getenv("ZELK_SLOW_STALL_MARK");
}

static int Active(void)
{
    pthread_once(&g_once, ReadSettings);
    return g_root[0] != '\0';
}

static void Sleep(long us)
{
    struct timespec left = {us / 1000000, (us % 1000000) * 1000};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

/* The part of `path` below `root` ("" for the root itself), or NULL when
 * `path` is not in the tree. */
static const char* Below(const char* path, const char* root)
{
    const size_t n = strlen(root);
    if (strncmp(path, root, n) != 0 || (path[n] != '\0' && path[n] != '/'))
        return NULL;
    return path + n;
}

static const char* BelowRoot(const char* path)
{
    const char* below = Below(path, g_root);
    return below ? below : Below(path, g_realRoot);
}

static void PathOfFd(int fd, char* out, size_t size)
{
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, out, size - 1);
    out[n > 0 ? n : 0] = '\0';
}

/* The full path that `name` names, taken from the folder `dirfd` stands for
 * when it is relative (the working folder for AT_FDCWD); an empty name
 * stands for the descriptor itself. */
static const char* FullPath(int dirfd, const char* name, char* out, size_t size)
{
    if (name[0] == '/')
        return name;
    char folder[PATH_MAX];
    if (dirfd == AT_FDCWD) {
        if (!getcwd(folder, sizeof folder))
            folder[0] = '\0';
    } else {
        PathOfFd(dirfd, folder, sizeof folder);
    }
    snprintf(out, size, "%s%s%s", folder, name[0] ? "/" : "", name);
    return out;
}

/* The one stall, marked by its file while it holds. */
static void Stall(void)
{
    const int hasMark = g_stallMark && *g_stallMark;
    if (hasMark) {
        const int fd = open(g_stallMark, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0)
            close(fd);
    }
    Sleep(g_stallMs * 1000);
    if (hasMark)
        unlink(g_stallMark);
}

/* Sleeps when the path is in the tree; a listing may stall besides. */
static void SlowPath(const char* path, int listing)
{
    const char* below = BelowRoot(path);
    if (!below)
        return;
    if (listing && g_stallMs > 0 && strstr(below, "stall") && atomic_exchange(&g_stalled, 1) == 0)
        Stall();
    Sleep(g_delayUs);
}

static void SlowAt(int dirfd, const char* name, int listing)
{
    if (!Active())
        return;
    char full[2 * PATH_MAX];
    SlowPath(FullPath(dirfd, name, full, sizeof full), listing);
}

static void SlowName(const char* name)
{
    SlowAt(AT_FDCWD, name, 0);
}

static void SlowFd(int fd, int listing)
{
    if (!Active())
        return;
    char path[PATH_MAX];
    PathOfFd(fd, path, sizeof path);
    SlowPath(path, listing);
}

static void* Next(const char* name)
{
    return dlsym(RTLD_NEXT, name);
}

#define NEXT(type, name) ((type)Next(name))

/* Listing. */

DIR* opendir(const char* name)
{
    SlowAt(AT_FDCWD, name, 1);
    return NEXT(DIR * (*)(const char*), "opendir")(name);
}

DIR* fdopendir(int fd)
{
    SlowFd(fd, 1);
    return NEXT(DIR * (*)(int), "fdopendir")(fd);
}

struct dirent* readdir(DIR* dir)
{
    SlowFd(dirfd(dir), 0);
    return NEXT(struct dirent * (*)(DIR*), "readdir")(dir);
}

struct dirent64* readdir64(DIR* dir)
{
    SlowFd(dirfd(dir), 0);
    return NEXT(struct dirent64 * (*)(DIR*), "readdir64")(dir);
}

/* Attributes. */

int stat(const char* path, struct stat* st)
{
    SlowName(path);
    return NEXT(int (*)(const char*, struct stat*), "stat")(path, st);
}

int stat64(const char* path, struct stat64* st)
{
    SlowName(path);
    return NEXT(int (*)(const char*, struct stat64*), "stat64")(path, st);
}

int lstat(const char* path, struct stat* st)
{
    SlowName(path);
    return NEXT(int (*)(const char*, struct stat*), "lstat")(path, st);
}

int lstat64(const char* path, struct stat64* st)
{
    SlowName(path);
    return NEXT(int (*)(const char*, struct stat64*), "lstat64")(path, st);
}

int fstat(int fd, struct stat* st)
{
    SlowFd(fd, 0);
    return NEXT(int (*)(int, struct stat*), "fstat")(fd, st);
}

int fstat64(int fd, struct stat64* st)
{
    SlowFd(fd, 0);
    return NEXT(int (*)(int, struct stat64*), "fstat64")(fd, st);
}

int fstatat(int dirfd, const char* path, struct stat* st, int flags)
{
    SlowAt(dirfd, path, 0);
    return NEXT(int (*)(int, const char*, struct stat*, int), "fstatat")(dirfd, path, st, flags);
}

int fstatat64(int dirfd, const char* path, struct stat64* st, int flags)
{
    SlowAt(dirfd, path, 0);
    return NEXT(int (*)(int, const char*, struct stat64*, int), "fstatat64")(dirfd, path, st,
                                                                             flags);
}

int statx(int dirfd, const char* path, int flags, unsigned int mask, struct statx* st)
{
    SlowAt(dirfd, path, 0);
    return NEXT(int (*)(int, const char*, int, unsigned int, struct statx*), "statx")(
        dirfd, path, flags, mask, st);
}

int statfs(const char* path, struct statfs* fs)
{
    SlowName(path);
    return NEXT(int (*)(const char*, struct statfs*), "statfs")(path, fs);
}

int statfs64(const char* path, struct statfs64* fs)
{
    SlowName(path);
    return NEXT(int (*)(const char*, struct statfs64*), "statfs64")(path, fs);
}

int fstatfs(int fd, struct statfs* fs)
{
    SlowFd(fd, 0);
    return NEXT(int (*)(int, struct statfs*), "fstatfs")(fd, fs);
}

int fstatfs64(int fd, struct statfs64* fs)
{
    SlowFd(fd, 0);
    return NEXT(int (*)(int, struct statfs64*), "fstatfs64")(fd, fs);
}

ssize_t getxattr(const char* path, const char* name, void* value, size_t size)
{
    SlowName(path);
    return NEXT(ssize_t(*)(const char*, const char*, void*, size_t), "getxattr")(path, name,
                                                                                 value, size);
}

ssize_t lgetxattr(const char* path, const char* name, void* value, size_t size)
{
    SlowName(path);
    return NEXT(ssize_t(*)(const char*, const char*, void*, size_t), "lgetxattr")(path, name,
                                                                                  value, size);
}

ssize_t fgetxattr(int fd, const char* name, void* value, size_t size)
{
    SlowFd(fd, 0);
    return NEXT(ssize_t(*)(int, const char*, void*, size_t), "fgetxattr")(fd, name, value, size);
}

ssize_t listxattr(const char* path, char* list, size_t size)
{
    SlowName(path);
    return NEXT(ssize_t(*)(const char*, char*, size_t), "listxattr")(path, list, size);
}

ssize_t llistxattr(const char* path, char* list, size_t size)
{
    SlowName(path);
    return NEXT(ssize_t(*)(const char*, char*, size_t), "llistxattr")(path, list, size);
}

ssize_t flistxattr(int fd, char* list, size_t size)
{
    SlowFd(fd, 0);
    return NEXT(ssize_t(*)(int, char*, size_t), "flistxattr")(fd, list, size);
}

/* Opening. The mode is passed on only when the flags call for one. */

#define MODE_ARG(flags, mode)                                                                      \
    do {                                                                                           \
        if (((flags) & O_CREAT) || ((flags) & O_TMPFILE) == O_TMPFILE) {                           \
            va_list ap;                                                                            \
            va_start(ap, flags);                                                                   \
            mode = va_arg(ap, int);                                                                \
            va_end(ap);                                                                            \
        }                                                                                          \
    } while (0)

int open(const char* path, int flags, ...)
{
    int mode = 0;
    MODE_ARG(flags, mode);
    SlowName(path);
    return NEXT(int (*)(const char*, int, ...), "open")(path, flags, mode);
}

int open64(const char* path, int flags, ...)
{
    int mode = 0;
    MODE_ARG(flags, mode);
    SlowName(path);
    return NEXT(int (*)(const char*, int, ...), "open64")(path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...)
{
    int mode = 0;
    MODE_ARG(flags, mode);
    SlowAt(dirfd, path, 0);
    return NEXT(int (*)(int, const char*, int, ...), "openat")(dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...)
{
    int mode = 0;
    MODE_ARG(flags, mode);
    SlowAt(dirfd, path, 0);
    return NEXT(int (*)(int, const char*, int, ...), "openat64")(dirfd, path, flags, mode);
}

/* The checked forms take no mode (they stand for opens that create nothing). */

int __open_2(const char* path, int flags)
{
    SlowName(path);
    return NEXT(int (*)(const char*, int), "__open_2")(path, flags);
}

int __open64_2(const char* path, int flags)
{
    SlowName(path);
    return NEXT(int (*)(const char*, int), "__open64_2")(path, flags);
}

int __openat_2(int dirfd, const char* path, int flags)
{
    SlowAt(dirfd, path, 0);
    return NEXT(int (*)(int, const char*, int), "__openat_2")(dirfd, path, flags);
}

int __openat64_2(int dirfd, const char* path, int flags)
{
    SlowAt(dirfd, path, 0);
    return NEXT(int (*)(int, const char*, int), "__openat64_2")(dirfd, path, flags);
}
