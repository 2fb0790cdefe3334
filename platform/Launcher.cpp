/*
 * Starts other programs through GLib to open an address or edit a file, and reports a refused
 * launch as an error of kind LaunchFailed. Open, OpenFile and Edit build a request, and Dispatch
 * gives it to the installed hook or, without one, to RealOpen or RealEdit. RealOpen tries the
 * default application and then xdg-open; RealEdit uses the default text editor or, when there is
 * none, an editor in a terminal. The hook is shared state, kept under a mutex. Success means the
 * launch was accepted, not that the program did its work.
 */
#include "platform/Launcher.h"

#include "platform/Language.h"

#include <gio/gio.h>
#include <glib.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace launcher {
namespace {

std::mutex g_mutex;
Hook g_hook;

// GLib objects released at the end of their scope.
struct GErrorFree {
    void operator()(GError* e) const { g_error_free(e); }
};
struct GObjectUnref {
    void operator()(gpointer o) const { g_object_unref(o); }
};
struct GFree {
    void operator()(gpointer p) const { g_free(p); }
};
struct StrvFree {
    void operator()(gchar** v) const { g_strfreev(v); }
};
using ErrorPtr = std::unique_ptr<GError, GErrorFree>;
using AppInfoPtr = std::unique_ptr<GAppInfo, GObjectUnref>;
using ContextPtr = std::unique_ptr<GAppLaunchContext, GObjectUnref>;
using CharsPtr = std::unique_ptr<gchar, GFree>;
using StrvPtr = std::unique_ptr<gchar*, StrvFree>;

Result Started()
{
    return {};
}

// Not started, for the reason GLib gives (the error is freed).
Result GlibFailure(const std::string& target, GError* error)
{
    // Owned from here, so it is freed on return, after NotStarted has received its own copy of the
    // message.
    ErrorPtr owned(error);
    return NotStarted(target, error && error->message ? error->message : "");
}

// Starts argv[0] (searched in PATH) with the rest as its arguments, detached:
// GLib reaps it, nothing waits for it.
Result Spawn(const std::vector<std::string>& args)
{
    std::vector<gchar*> argv;
    // The pointers borrow from args, which outlives the call; the null added after them marks the
    // end of the list.
    for (const std::string& arg : args)
        argv.push_back(const_cast<gchar*>(arg.c_str()));
    argv.push_back(nullptr);
    GError* error = nullptr;
    // The last argument is what a failure names, so callers put the URI or path last.
    if (!g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr,
                       nullptr, &error))
        return GlibFailure(args.back(), error);
    return Started();
}

bool InPath(const char* program)
{
    return CharsPtr(g_find_program_in_path(program)) != nullptr;
}

Result RealOpen(const std::string& uri)
{
    ContextPtr context(g_app_launch_context_new());
    GError* error = nullptr;
    if (g_app_info_launch_default_for_uri(uri.c_str(), context.get(), &error))
        return Started();
    // No application for this kind of address or file: xdg-open may know one.
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED)) {
        // Freed here because this branch drops it for the result of Spawn; the return below passes
        // it to GlibFailure instead.
        g_error_free(error);
        return Spawn({"xdg-open", uri});
    }
    return GlibFailure(uri, error);
}

// How to choose a text editor, said after every editor that cannot be started.
std::string HowToSetAnEditor()
{
    return i18n::Translate("launcher", "VISUAL か EDITOR の環境変数でエディタを指定するか、"
                                       "デスクトップの設定でテキストファイルを開く既定のアプリケーションを選んでください。");
}

// Opens the file in the editor that VISUAL or EDITOR names (else the system's
// "editor"), its command split as a shell would, inside x-terminal-emulator.
Result TerminalEditor(const std::string& path)
{
    std::string editor;
    // VISUAL wins over EDITOR, and an empty value counts as unset.
    for (const char* name : {"VISUAL", "EDITOR"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            editor = value;
            break;
        }
    }
    if (editor.empty() && InPath("editor"))
        editor = "editor";
    if (editor.empty())
        return NotStarted(path, i18n::Translate("launcher",
                                                "テキストファイルを開くアプリケーションがありません"
                                                "（既定のテキストエディタも、VISUAL または EDITOR の"
                                                "エディタを開く x-terminal-emulator もありません）")
                                    + "\n" + HowToSetAnEditor());
    if (!InPath("x-terminal-emulator"))
        return NotStarted(path,
                          i18n::Format(i18n::Translate("launcher", "エディタ %1 を開く端末 (x-terminal-emulator) がありません。"),
                                       {editor})
                              + "\n" + HowToSetAnEditor());
    gchar** words = nullptr;
    GError* error = nullptr;
    // Splits with shell quoting but expands no variables and runs no shell. "vim -R" gives the
    // words "vim" and "-R", so the command becomes x-terminal-emulator -e vim -R and then the
    // path.
    if (!g_shell_parse_argv(editor.c_str(), nullptr, &words, &error))
        return GlibFailure(path, error);
    StrvPtr owned(words);
    std::vector<std::string> args{"x-terminal-emulator", "-e"};
    for (gchar** w = words; *w; ++w)
        args.emplace_back(*w);
    args.push_back(path);
    return Spawn(args);
}

Result RealEdit(const std::string& path)
{
    // FALSE also accepts an application that takes only file paths, not URIs.
    if (AppInfoPtr app{g_app_info_get_default_for_type("text/plain", FALSE)}) {
        GError* error = nullptr;
        // Needs an absolute path, which Edit has already made.
        CharsPtr uri(g_filename_to_uri(path.c_str(), nullptr, &error));
        if (!uri)
            return GlibFailure(path, error);
        // A one-element list on the stack: its links are null and uri keeps the string, so the
        // list itself needs no freeing.
        GList uris{};
        uris.data = uri.get();
        ContextPtr context(g_app_launch_context_new());
        if (!g_app_info_launch_uris(app.get(), &uris, context.get(), &error)) {
            // GLib's reason alone ("no terminal found") does not say which
            // editor was tried, nor what to do.
            const Result failed = GlibFailure(path, error);
            const char* name = g_app_info_get_name(app.get());
            return NotStarted(path,
                              i18n::Format(i18n::Translate("launcher", "既定のテキストエディタ %1 を起動できません: %2"),
                                           {name ? name : "", failed.detail})
                                  + "\n" + HowToSetAnEditor());
        }
        return Started();
    }
    return TerminalEditor(path);
}

Result Dispatch(const Request& request)
{
    Hook hook;
    {
        // The hook is copied under the lock and called after its release, so a hook may itself
        // call SetHook without deadlock.
        std::lock_guard lock(g_mutex);
        hook = g_hook;
    }
    if (hook)
        return hook(request);
    return request.verb == Verb::Open ? RealOpen(request.target) : RealEdit(request.target);
}

} // namespace

Result NotStarted(const std::string& target, std::string reason)
{
    return errors::Fail(errors::Kind::LaunchFailed, 0, target, std::move(reason));
}

std::string AbsolutePath(const std::string& path)
{
    if (!path.empty() && path.front() == '/')
        return path;
    // Joined as text only: "notes.txt" in "/home/u" becomes "/home/u/notes.txt", and links are not
    // resolved.
    CharsPtr current(g_get_current_dir());
    CharsPtr absolute(g_build_filename(current.get(), path.c_str(), nullptr));
    return absolute.get();
}

Result Open(const std::string& uri)
{
    return Dispatch({Verb::Open, uri});
}

Result OpenFile(const std::string& path)
{
    GError* error = nullptr;
    // A failure here names the path as the caller gave it; a hook receives the URI instead.
    CharsPtr uri(g_filename_to_uri(AbsolutePath(path).c_str(), nullptr, &error));
    if (!uri)
        return GlibFailure(path, error);
    return Open(uri.get());
}

Result Edit(const std::string& path)
{
    return Dispatch({Verb::Edit, AbsolutePath(path)});
}

Hook SetHook(Hook hook)
{
    std::lock_guard lock(g_mutex);
    // The replaced hook goes back to the caller, who can restore it later.
    Hook previous = std::move(g_hook);
    g_hook = std::move(hook);
    return previous;
}

} // namespace launcher
