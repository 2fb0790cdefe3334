#include "platform/Launcher.h"

#include <gio/gio.h>
#include <glib.h>

#include <cstdlib>
#include <mutex>

namespace launcher {
namespace {

std::mutex g_mutex;
Hook g_hook;

void SpawnDetached(const Request& request)
{
    std::vector<gchar*> argv;
    argv.push_back(const_cast<gchar*>(request.program.c_str()));
    for (const std::string& arg : request.args)
        argv.push_back(const_cast<gchar*>(arg.c_str()));
    argv.push_back(nullptr);
    // Without G_SPAWN_DO_NOT_REAP_CHILD GLib reaps the child itself, so no
    // process is left waiting for us; the outcome is not examined.
    GError* error = nullptr;
    g_spawn_async(nullptr, argv.data(), nullptr,
                  static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL
                                           | G_SPAWN_STDERR_TO_DEV_NULL),
                  nullptr, nullptr, nullptr, &error);
    if (error)
        g_error_free(error);
}

} // namespace

void Start(const Request& request)
{
    Hook hook;
    {
        std::lock_guard lock(g_mutex);
        hook = g_hook;
    }
    if (hook)
        hook(request);
    else
        SpawnDetached(request);
}

void Open(const std::string& target)
{
    Start({"xdg-open", {target}});
}

Request TextEditorRequest(const std::string& path)
{
    if (GAppInfo* app = g_app_info_get_default_for_type("text/plain", FALSE)) {
        const char* exe = g_app_info_get_executable(app);
        Request request;
        if (exe && *exe)
            request = {exe, {path}};
        g_object_unref(app);
        if (!request.program.empty())
            return request;
    }
    const char* editor = std::getenv("VISUAL");
    if (!editor || !*editor)
        editor = std::getenv("EDITOR");
    if (!editor || !*editor)
        editor = "editor";
    return {"x-terminal-emulator", {"-e", editor, path}};
}

void OpenInTextEditor(const std::string& path)
{
    Start(TextEditorRequest(path));
}

Hook SetHook(Hook hook)
{
    std::lock_guard lock(g_mutex);
    Hook previous = std::move(g_hook);
    g_hook = std::move(hook);
    return previous;
}

} // namespace launcher
