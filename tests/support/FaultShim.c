/*
 * A library preloaded into a program under test (LD_PRELOAD) that makes one
 * chosen system call fail with a chosen errno, or kills the program right
 * before it, so that failures of the real file system can be had on demand.
 *
 * Environment:
 *   ZELK_FAULT_CALL    the call: opendir, fdopendir, readdir, open (open and
 *                      openat in all their forms), tmpfile (an open with
 *                      O_TMPFILE), write, fsync, linkat, rename (rename,
 *                      renameat, renameat2), inotify_add_watch
 *   ZELK_FAULT_ERRNO   the errno, as a number or a name (ENOSPC, EIO, ...)
 *   ZELK_FAULT_PATH    only calls whose path holds this text count (for a
 *                      call on a descriptor or a listing: the path the
 *                      descriptor stands for)
 *   ZELK_FAULT_AT      the first counted call that fails (1 when unset)
 *   ZELK_FAULT_TIMES   how many counted calls fail from there on (1 when
 *                      unset, 0 for all of them)
 *   ZELK_FAULT_ACTION  "fail" (the default); "kill": SIGKILL the process
 *                      instead of making the call; "delay": sleep
 *                      ZELK_FAULT_DELAY_US microseconds, then make the call
 *                      as usual; "stall": wait while the file named by
 *                      ZELK_FAULT_HOLD exists, then make the call as usual
 *                      (a share that stops answering until it is let go);
 *                      ZELK_FAULT_STALLED, when set, names a file made when
 *                      the stall begins, so that a test knows it is there;
 *                      a "%d" in either name stands for the number of the
 *                      counted call, so that each of many stalls has files
 *                      of its own
 *   ZELK_FAULT_NO_TMPFILE  when set, besides: every open with O_TMPFILE
 *                      fails with EOPNOTSUPP, as on a file system without
 *                      unnamed files
 * Without these variables the library changes nothing.
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

static atomic_long g_counted;

static const struct {
    const char* name;
    int value;
} kErrnos[] = {
    {"ENOSPC", ENOSPC}, {"EIO", EIO},       {"ENOMEM", ENOMEM},   {"EMFILE", EMFILE},
    {"ENFILE", ENFILE}, {"EACCES", EACCES}, {"EPERM", EPERM},     {"EROFS", EROFS},
    {"EDQUOT", EDQUOT}, {"EFBIG", EFBIG},   {"ENOENT", ENOENT},   {"ENOTDIR", ENOTDIR},
    {"ELOOP", ELOOP},   {"EINVAL", EINVAL}, {"EOPNOTSUPP", EOPNOTSUPP}, {"EXDEV", EXDEV},
    {"EBUSY", EBUSY},   {"EISDIR", EISDIR}, {"ENAMETOOLONG", ENAMETOOLONG},
};

static int ChosenErrno(void)
{
    const char* text = getenv("ZELK_FAULT_ERRNO");
    if (!text || !*text)
        return EIO;
    for (size_t i = 0; i < sizeof kErrnos / sizeof kErrnos[0]; ++i)
        if (strcmp(text, kErrnos[i].name) == 0)
            return kErrnos[i].value;
    return atoi(text);
}

static long EnvNumber(const char* name, long fallback)
{
    const char* text = getenv(name);
    return text && *text ? atol(text) : fallback;
}

static void PathOfFd(int fd, char* out, size_t size)
{
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, out, size - 1);
    out[n > 0 ? n : 0] = '\0';
}

/* `pattern` with its first "%d" replaced by `n`, into `out`. */
static const char* Numbered(const char* pattern, long n, char* out, size_t size)
{
    const char* at = strstr(pattern, "%d");
    if (!at)
        return pattern;
    snprintf(out, size, "%.*s%ld%s", (int)(at - pattern), pattern, n, at + 2);
    return out;
}

/* Decides for one call whether it fails (1), after setting errno, or goes
 * through (0). A kill does not come back. `path` may be NULL. */
static int Strike(const char* call, const char* path)
{
    const char* chosen = getenv("ZELK_FAULT_CALL");
    if (!chosen || strcmp(chosen, call) != 0)
        return 0;
    const char* filter = getenv("ZELK_FAULT_PATH");
    if (filter && *filter && (!path || !strstr(path, filter)))
        return 0;
    const long n = atomic_fetch_add(&g_counted, 1) + 1;
    const long at = EnvNumber("ZELK_FAULT_AT", 1);
    const long times = EnvNumber("ZELK_FAULT_TIMES", 1);
    if (n < at || (times > 0 && n >= at + times))
        return 0;
    const char* action = getenv("ZELK_FAULT_ACTION");
    if (action && strcmp(action, "kill") == 0)
        kill(getpid(), SIGKILL);
    if (action && strcmp(action, "delay") == 0) {
        usleep((useconds_t)EnvNumber("ZELK_FAULT_DELAY_US", 1000));
        return 0;
    }
    if (action && strcmp(action, "stall") == 0) {
        char holdName[4096];
        char stalledName[4096];
        const char* hold = getenv("ZELK_FAULT_HOLD");
        const char* stalled = getenv("ZELK_FAULT_STALLED");
        if (hold)
            hold = Numbered(hold, n, holdName, sizeof holdName);
        if (stalled)
            stalled = Numbered(stalled, n, stalledName, sizeof stalledName);
        if (stalled && *stalled) {
            /* The system's own open, which this library does not count. */
            const int saved = errno;
            const int fd = ((int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open"))(
                stalled, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (fd >= 0)
                close(fd);
            errno = saved;
        }
        struct stat st;
        while (hold && *hold && stat(hold, &st) == 0)
            usleep(1000);
        return 0;
    }
    errno = ChosenErrno();
    return 1;
}

static int StrikeFd(const char* call, int fd)
{
    const char* chosen = getenv("ZELK_FAULT_CALL");
    if (!chosen || strcmp(chosen, call) != 0)
        return 0;
    char path[4096];
    PathOfFd(fd, path, sizeof path);
    return Strike(call, path);
}

static void* Next(const char* name)
{
    return dlsym(RTLD_NEXT, name);
}

#define NEXT(type, name) ((type)Next(name))

/* Listing. */

DIR* opendir(const char* name)
{
    if (Strike("opendir", name))
        return NULL;
    return NEXT(DIR * (*)(const char*), "opendir")(name);
}

DIR* fdopendir(int fd)
{
    if (StrikeFd("fdopendir", fd))
        return NULL;
    return NEXT(DIR * (*)(int), "fdopendir")(fd);
}

struct dirent* readdir(DIR* dir)
{
    if (StrikeFd("readdir", dirfd(dir)))
        return NULL;
    return NEXT(struct dirent * (*)(DIR*), "readdir")(dir);
}

struct dirent64* readdir64(DIR* dir)
{
    if (StrikeFd("readdir", dirfd(dir)))
        return NULL;
    return NEXT(struct dirent64 * (*)(DIR*), "readdir64")(dir);
}

/* Opening. O_TMPFILE opens count as "tmpfile", all others as "open". */

static int StrikeOpen(int dirfd, const char* path, int flags)
{
    const char* chosen = getenv("ZELK_FAULT_CALL");
    const int tmpfile = (flags & O_TMPFILE) == O_TMPFILE;
    if (tmpfile && getenv("ZELK_FAULT_NO_TMPFILE")) {
        errno = EOPNOTSUPP;
        return 1;
    }
    const char* call = tmpfile ? "tmpfile" : "open";
    if (!chosen || strcmp(chosen, call) != 0)
        return 0;
    char full[8192];
    if (path[0] != '/' && dirfd != AT_FDCWD) {
        char folder[4096];
        PathOfFd(dirfd, folder, sizeof folder);
        snprintf(full, sizeof full, "%s/%s", folder, path);
    } else {
        snprintf(full, sizeof full, "%s", path);
    }
    return Strike(call, full);
}

#define MODE_ARG(flags, mode)                                                                      \
    mode_t mode = 0;                                                                               \
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {                                   \
        va_list args;                                                                              \
        va_start(args, flags);                                                                     \
        mode = (mode_t)va_arg(args, int);                                                          \
        va_end(args);                                                                              \
    }

int open(const char* path, int flags, ...)
{
    MODE_ARG(flags, mode)
    if (StrikeOpen(AT_FDCWD, path, flags))
        return -1;
    return NEXT(int (*)(const char*, int, ...), "open")(path, flags, mode);
}

int open64(const char* path, int flags, ...)
{
    MODE_ARG(flags, mode)
    if (StrikeOpen(AT_FDCWD, path, flags))
        return -1;
    return NEXT(int (*)(const char*, int, ...), "open64")(path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...)
{
    MODE_ARG(flags, mode)
    if (StrikeOpen(dirfd, path, flags))
        return -1;
    return NEXT(int (*)(int, const char*, int, ...), "openat")(dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...)
{
    MODE_ARG(flags, mode)
    if (StrikeOpen(dirfd, path, flags))
        return -1;
    return NEXT(int (*)(int, const char*, int, ...), "openat64")(dirfd, path, flags, mode);
}

/* A program built with _FORTIFY_SOURCE opens through these checked entry
   points where the flags are not known when it is compiled. */

int __open_2(const char* path, int flags)
{
    if (StrikeOpen(AT_FDCWD, path, flags))
        return -1;
    return NEXT(int (*)(const char*, int), "__open_2")(path, flags);
}

int __open64_2(const char* path, int flags)
{
    if (StrikeOpen(AT_FDCWD, path, flags))
        return -1;
    return NEXT(int (*)(const char*, int), "__open64_2")(path, flags);
}

int __openat_2(int dirfd, const char* path, int flags)
{
    if (StrikeOpen(dirfd, path, flags))
        return -1;
    return NEXT(int (*)(int, const char*, int), "__openat_2")(dirfd, path, flags);
}

int __openat64_2(int dirfd, const char* path, int flags)
{
    if (StrikeOpen(dirfd, path, flags))
        return -1;
    return NEXT(int (*)(int, const char*, int), "__openat64_2")(dirfd, path, flags);
}

/* Writing. */

ssize_t write(int fd, const void* buf, size_t count)
{
    if (StrikeFd("write", fd))
        return -1;
    return NEXT(ssize_t(*)(int, const void*, size_t), "write")(fd, buf, count);
}

int fsync(int fd)
{
    if (StrikeFd("fsync", fd))
        return -1;
    return NEXT(int (*)(int), "fsync")(fd);
}

int linkat(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, int flags)
{
    char folder[4096] = "";
    if (newpath[0] != '/' && newdirfd != AT_FDCWD)
        PathOfFd(newdirfd, folder, sizeof folder);
    char full[8192];
    snprintf(full, sizeof full, "%s/%s", folder, newpath);
    if (Strike("linkat", full))
        return -1;
    return NEXT(int (*)(int, const char*, int, const char*, int), "linkat")(olddirfd, oldpath,
                                                                            newdirfd, newpath, flags);
}

static int StrikeRename(int newdirfd, const char* newpath)
{
    const char* chosen = getenv("ZELK_FAULT_CALL");
    if (!chosen || strcmp(chosen, "rename") != 0)
        return 0;
    char folder[4096] = "";
    if (newpath[0] != '/' && newdirfd != AT_FDCWD)
        PathOfFd(newdirfd, folder, sizeof folder);
    char full[8192];
    snprintf(full, sizeof full, "%s%s%s", folder, *folder ? "/" : "", newpath);
    return Strike("rename", full);
}

int rename(const char* oldpath, const char* newpath)
{
    if (StrikeRename(AT_FDCWD, newpath))
        return -1;
    return NEXT(int (*)(const char*, const char*), "rename")(oldpath, newpath);
}

int renameat(int olddirfd, const char* oldpath, int newdirfd, const char* newpath)
{
    if (StrikeRename(newdirfd, newpath))
        return -1;
    return NEXT(int (*)(int, const char*, int, const char*), "renameat")(olddirfd, oldpath,
                                                                         newdirfd, newpath);
}

int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath,
              unsigned int flags)
{
    if (StrikeRename(newdirfd, newpath))
        return -1;
    return NEXT(int (*)(int, const char*, int, const char*, unsigned int), "renameat2")(
        olddirfd, oldpath, newdirfd, newpath, flags);
}

/* The kernel's watches. */

#include <sys/inotify.h>

int inotify_add_watch(int fd, const char* path, uint32_t mask)
{
    if (Strike("inotify_add_watch", path))
        return -1;
    return NEXT(int (*)(int, const char*, uint32_t), "inotify_add_watch")(fd, path, mask);
}
