/* Writes a Favorites tree of N Internet shortcuts below FOLDER: 25 shortcuts
 * a folder, folders nested up to four levels (eight sub-folders each),
 * names in English and Japanese, file contents as Internet Explorer writes
 * them. The same N always gives the same tree. */
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

static const char *const kWords[] = {
    "Tools", "News", "Links", "Music", "Travel", "ニュース", "音楽", "旅行",
    "ソフトウェア", "表計算", "Shopping", "Games", "Reference", "趣味", "Work", "Blog",
};
#define WORDS (sizeof kWords / sizeof kWords[0])

static void make_dirs(char *path)
{
    for (char *p = path + 1; *p; ++p) {
        if (*p == '/') {
            *p = '\0';
            if (mkdir(path, 0755) != 0 && errno != EEXIST) {
                perror(path);
                exit(1);
            }
            *p = '/';
        }
    }
}

/* The folder of folder number `f`: its base-8 digits, one level each. */
static void folder_path(char *out, size_t size, const char *root, unsigned long f)
{
    char levels[4][64];
    int depth = 0;
    while (f > 0 && depth < 4) {
        unsigned long digit = (f - 1) % 8;
        snprintf(levels[depth], sizeof levels[depth], "%s %lu", kWords[(digit + depth * 3) % WORDS],
                 digit);
        f = (f - 1) / 8;
        ++depth;
    }
    size_t used = (size_t)snprintf(out, size, "%s", root);
    for (int i = depth - 1; i >= 0; --i)
        used += (size_t)snprintf(out + used, size - used, "/%s", levels[i]);
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: %s FOLDER COUNT\n", argv[0]);
        return 64;
    }
    const char *root = argv[1];
    const unsigned long count = strtoul(argv[2], NULL, 10);
    char folder[2048];
    char path[4096];
    for (unsigned long i = 0; i < count; ++i) {
        folder_path(folder, sizeof folder, root, i / 25);
        snprintf(path, sizeof path, "%s/%s サイト %05lu.url", folder, kWords[i % WORDS], i);
        make_dirs(path);
        FILE *file = fopen(path, "wb");
        if (!file) {
            perror(path);
            return 1;
        }
        fprintf(file,
                "[DEFAULT]\r\nBASEURL=http://www%lu.example.jp/page/%lu.html\r\n"
                "[InternetShortcut]\r\nURL=http://www%lu.example.jp/page/%lu.html\r\n"
                "Modified=20A0C1E2F3D4C201E0\r\nIconIndex=0\r\n",
                i % 97, i, i % 97, i);
        fclose(file);
    }
    return 0;
}
