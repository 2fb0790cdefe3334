/* The floor of the Favorites scan benchmark: a plain program that lists every
 * folder of a tree and reads every file once, and does nothing else.
 *
 *   zelk_bench_floor DIR    prints "<seconds> <files> <bytes>"
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

static long g_files;
static long long g_bytes;

static void Walk(const char *folder)
{
    DIR *dir = opendir(folder);
    if (!dir)
        return;
    struct dirent *entry;
    while ((entry = readdir(dir)) != NULL) {
        if (entry->d_name[0] == '.')
            continue;
        char path[4096];
        snprintf(path, sizeof path, "%s/%s", folder, entry->d_name);
        int isDir = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat st;
            isDir = stat(path, &st) == 0 && S_ISDIR(st.st_mode);
        }
        if (isDir) {
            Walk(path);
            continue;
        }
        int fd = open(path, O_RDONLY);
        if (fd < 0)
            continue;
        char buf[4096];
        ssize_t n;
        while ((n = read(fd, buf, sizeof buf)) > 0)
            g_bytes += n;
        close(fd);
        ++g_files;
    }
    closedir(dir);
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    struct timespec a, b;
    clock_gettime(CLOCK_MONOTONIC, &a);
    Walk(argv[1]);
    clock_gettime(CLOCK_MONOTONIC, &b);
    printf("%.6f %ld %lld\n", (b.tv_sec - a.tv_sec) + (b.tv_nsec - a.tv_nsec) / 1e9, g_files, g_bytes);
    return 0;
}
