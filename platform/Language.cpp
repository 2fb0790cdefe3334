/*
 * Settles the user's language from environment variables and turns the program's Japanese texts
 * into it. The overloads without a parameter read the process environment afresh at each call and
 * pass it to those that take one, which hold the rules. Translate relies on the installed
 * translator alone when there is one; otherwise it picks the built-in English or keeps the source
 * text. TranslateAnsi converts that result, and Format fills in the numbered places.
 */
#include "platform/Language.h"

#include "platform/ShiftJis.h"

#include <cstdlib>
#include <optional>

namespace i18n {
namespace {

bool Set(const char* value)
{
    return value && *value;
}

// The language that a language or locale name names, when it is one the
// program speaks: "ja", "ja_JP", "ja_JP.UTF-8", "ja@..." are Japanese, "en..."
// English.
std::optional<Language> Named(std::string_view name)
{
    // The code must end the name or be followed by a separator: "ja_JP" matches "ja", but "jam"
    // does not.
    const auto is = [name](std::string_view code) {
        return name.starts_with(code)
               && (name.size() == code.size() || name[code.size()] == '_'
                   || name[code.size()] == '.' || name[code.size()] == '@'
                   || name[code.size()] == '-');
    };
    if (is("ja"))
        return Language::Japanese;
    if (is("en"))
        return Language::English;
    return std::nullopt;
}

// Null until SetTranslator is called; read and written without a lock, so set it before other
// threads translate.
Translator g_translator = nullptr;

} // namespace

Language UserLanguage(const LanguageEnvironment& environment)
{
    // A value that names neither language is passed over, not taken as English.
    if (Set(environment.zelkLang))
        if (const std::optional<Language> named = Named(environment.zelkLang))
            return *named;
    if (Set(environment.language)) {
        std::string_view rest(environment.language);
        // For "fr:ja", "fr" names neither language, rest becomes "ja", and Japanese is returned;
        // an empty entry matches nothing.
        while (!rest.empty()) {
            const std::size_t end = rest.find(':');
            if (const std::optional<Language> named = Named(rest.substr(0, end)))
                return *named;
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
    }
    return LocaleLanguage(environment);
}

Language LocaleLanguage(const LanguageEnvironment& environment)
{
    // The first one set decides alone: LC_ALL "C" gives English even when LANG is "ja_JP.UTF-8".
    const char* messages = Set(environment.lcAll)        ? environment.lcAll
                           : Set(environment.lcMessages) ? environment.lcMessages
                                                         : environment.lang;
    if (Set(messages) && Named(messages) == Language::Japanese)
        return Language::Japanese;
    return Language::English;
}

namespace {

LanguageEnvironment ProcessEnvironment()
{
    return {std::getenv("ZELK_LANG"), std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
            std::getenv("LANG")};
}

} // namespace

Language UserLanguage()
{
    return UserLanguage(ProcessEnvironment());
}

Language LocaleLanguage()
{
    return LocaleLanguage(ProcessEnvironment());
}

const char* Code(Language language)
{
    return language == Language::Japanese ? "ja" : "en";
}

std::string Translate(const char* context, const char* sourceUtf8)
{
    if (g_translator)
        return g_translator(context, sourceUtf8);
    if (UserLanguage() == Language::English)
        if (const char* english = BuiltInEnglish(context, sourceUtf8))
            return english;
    return sourceUtf8;
}

AnsiString TranslateAnsi(const char* context, const char* sourceUtf8)
{
    return sjis::FromUtf8(Translate(context, sourceUtf8));
}

std::string Format(std::string_view text, std::initializer_list<std::string_view> arguments)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only one digit counts: "%12" is %1 followed by "2". A number beyond the arguments stays
        // in the text as written.
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const auto index = static_cast<std::size_t>(text[i + 1] - '1');
            if (index < arguments.size()) {
                out += *(arguments.begin() + index);
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

void SetTranslator(Translator translator)
{
    g_translator = translator;
}

} // namespace i18n
