/* Makes every open of a shortcut file slow, as on a network share: preloaded
 * (LD_PRELOAD), it sleeps ZELK_SLOW_OPEN_US microseconds (default 1000)
 * before each open of a path ending in ".url", then opens as usual. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <unistd.h>

static void slow_down(const char* path)
{
    const size_t n = path ? strlen(path) : 0;
    if (n < 4 || strcasecmp(path + n - 4, ".url") != 0)
        return;
    const char* us = getenv("ZELK_SLOW_OPEN_US");
    usleep(us ? (useconds_t)atol(us) : 1000);
}

#define MODE_ARG(flags, mode)                                                                      \
    do {                                                                                           \
        if ((flags) & (O_CREAT | O_TMPFILE)) {                                                     \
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
    slow_down(path);
    int (*real)(const char*, int, ...) = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open");
    return real(path, flags, mode);
}

int open64(const char* path, int flags, ...)
{
    int mode = 0;
    MODE_ARG(flags, mode);
    slow_down(path);
    int (*real)(const char*, int, ...) = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open64");
    return real(path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...)
{
    int mode = 0;
    MODE_ARG(flags, mode);
    slow_down(path);
    int (*real)(int, const char*, int, ...) =
        (int (*)(int, const char*, int, ...))dlsym(RTLD_NEXT, "openat");
    return real(dir, path, flags, mode);
}

int openat64(int dir, const char* path, int flags, ...)
{
    int mode = 0;
    MODE_ARG(flags, mode);
    slow_down(path);
    int (*real)(int, const char*, int, ...) =
        (int (*)(int, const char*, int, ...))dlsym(RTLD_NEXT, "openat64");
    return real(dir, path, flags, mode);
}
