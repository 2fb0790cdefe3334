// zelk_launch_probe VERB TARGET: runs the real launcher once, in a process of
// its own, so that each launcher test meets GIO with the environment it set
// (GLib reads the XDG folders once per process). VERB is "open" (a URI),
// "open-file" or "edit" (a path). Prints why nothing was started and exits
// with 1 then; exits with 0 when the program was started.
#include "platform/Launcher.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s open|open-file|edit TARGET\n", argv[0]);
        return 2;
    }
    launcher::Result result;
    if (std::strcmp(argv[1], "open") == 0)
        result = launcher::Open(argv[2]);
    else if (std::strcmp(argv[1], "open-file") == 0)
        result = launcher::OpenFile(argv[2]);
    else if (std::strcmp(argv[1], "edit") == 0)
        result = launcher::Edit(argv[2]);
    else
        return 2;
    if (result) {
        std::printf("%s\n", result.detail.c_str());
        return 1;
    }
    return 0;
}
