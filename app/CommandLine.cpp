/*
 * Turns the program's arguments into either an exit code or the go-ahead to open the window. The
 * short overload gathers the language and character set from the process and hands them to the
 * long one, which compares the arguments and prints. Texts is where the Japanese or the built-in
 * English wording is picked.
 */
#include "app/CommandLine.h"

#include <langinfo.h>

#include <clocale>
#include <string_view>

namespace startup {
namespace {

constexpr const char* kUsage = ZELK_TRANSLATE_NOOP(
    "startup",
    "使い方: zelk [--help | --version]\n"
    "\n"
    "お気に入りのフォルダやブラウザのブックマークをHTMLファイルに変換するウィンドウを開きます。\n"
    "設定はウィンドウで指定します。ディスプレイのない環境やスクリプトからは zelk-convert を\n"
    "使ってください。\n"
    "\n"
    "  --help     この説明を表示する\n"
    "  --version  バージョンを表示する\n");
constexpr const char* kUnknown = ZELK_TRANSLATE_NOOP("startup", "zelk: 不明な引数です: %1\n");
constexpr const char* kHint = ZELK_TRANSLATE_NOOP("startup", "詳しくは zelk --help を見てください。\n");

struct Texts {
    i18n::Language language;
    std::string codeset;

    // A text in the language chosen; Japanese only where the terminal shows it.
    std::string operator()(const char* source) const
    {
        if (language == i18n::Language::Japanese && (codeset == "UTF-8" || codeset == "utf8"))
            return source;
        // The Japanese text is itself the lookup key. If no English is found for it, the Japanese
        // is printed after all.
        const char* english = i18n::BuiltInEnglish("startup", source);
        return english ? english : source;
    }
};

} // namespace

std::optional<int> ReadCommandLine(int argc, char** argv, std::FILE* out, std::FILE* err,
                                   i18n::Language language, const std::string& codeset)
{
    if (argc <= 1)
        return std::nullopt;
    const Texts say{language, codeset};
    const std::string_view first = argv[1];
    if (argc == 2 && first == "--help") {
        std::fputs(say(kUsage).c_str(), out);
        return 0;
    }
    if (argc == 2 && first == "--version") {
        std::fputs("zelk " ZELK_VERSION "\n", out);
        return 0;
    }
    // The first argument that is not understood (a second one after --help
    // or --version is one too).
    const std::string_view wrong = (first == "--help" || first == "--version") ? argv[2] : argv[1];
    // With --help or --version first, argv[2] exists, because the cases with argc == 2 have
    // already returned. Both `--help x` and `x --help` name x.
    std::fputs(i18n::Format(say(kUnknown), {wrong}).c_str(), err);
    std::fputs(say(kHint).c_str(), err);
    return 2;
}

std::optional<int> ReadCommandLine(int argc, char** argv)
{
    // Until the locale is set from the environment, nl_langinfo describes the "C" locale, and a
    // UTF-8 terminal would get English even for a Japanese user.
    std::setlocale(LC_ALL, "");
    const char* codeset = nl_langinfo(CODESET);
    return ReadCommandLine(argc, argv, stdout, stderr, i18n::UserLanguage(), codeset ? codeset : "");
}

} // namespace startup
