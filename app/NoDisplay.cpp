/*
 * Decides from three environment values whether windows would lack a display server, and builds
 * the message that says so. Each job has an overload without parameters that reads the process's
 * state and passes it to one taking the values as arguments. A display that is named is not tried
 * out.
 */
#include "app/NoDisplay.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <string_view>

namespace startup {
namespace {

bool Set(const char* value)
{
    // A variable set to an empty string counts as unset.
    return value && *value;
}

// Platforms that show their windows through a display server.
bool NeedsServer(std::string_view platform)
{
    // Matching the prefix also covers variants such as "wayland-egl".
    return platform.starts_with("xcb") || platform.starts_with("wayland");
}

} // namespace

bool NoDisplay(const char* platform, const char* display, const char* waylandDisplay)
{
    if (Set(display) || Set(waylandDisplay))
        return false;
    if (!Set(platform))
        return true;
    // A list ("wayland;xcb") is tried in order: one platform without a server
    // is enough.
    std::string_view rest(platform);
    // For "wayland;offscreen" the second round finds "offscreen" and returns false; "wayland;xcb"
    // runs out and returns true.
    while (!rest.empty()) {
        const std::size_t end = rest.find(';');
        if (!NeedsServer(rest.substr(0, end)))
            return false;
        // Without the npos case, end + 1 would wrap to 0 and the last name would be read again
        // forever.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return true;
}

bool NoDisplay()
{
    return NoDisplay(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"),
                     std::getenv("WAYLAND_DISPLAY"));
}

std::string NoDisplayMessage(i18n::Language language, const std::string& codeset)
{
    static constexpr const char* kMessage = ZELK_TRANSLATE_NOOP(
        "startup", "zelk: ディスプレイが見つかりません。"
                   "ディスプレイなしで変換するには zelk-convert を使ってください。\n");
    if (language == i18n::Language::Japanese && (codeset == "UTF-8" || codeset == "utf8"))
        return kMessage;
    const char* english = i18n::BuiltInEnglish("startup", kMessage);
    return english ? english : "zelk: no display found; zelk-convert converts without one.\n";
}

std::string NoDisplayMessage()
{
    std::setlocale(LC_ALL, "");
    const char* codeset = nl_langinfo(CODESET);
    return NoDisplayMessage(i18n::UserLanguage(), codeset ? codeset : "");
}

} // namespace startup
