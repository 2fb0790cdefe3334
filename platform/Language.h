// The language the program speaks to its user, and the translation of its own
// texts. The Japanese texts are the program's own and the source of every
// translation; in any other language the program speaks English, whose texts
// live in translations/zelk_en.ts. The pages the program writes never change
// with the language: only what it says to its user does.
#pragma once

#include "platform/AnsiString.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace i18n {

enum class Language { Japanese, English };

// The environment that chooses the language (null: unset).
struct LanguageEnvironment {
    const char* zelkLang = nullptr;   // ZELK_LANG: "ja" or "en" (or a locale name of either)
    const char* language = nullptr;   // LANGUAGE: a list of languages, separated by ":"
    const char* lcAll = nullptr;      // LC_ALL
    const char* lcMessages = nullptr; // LC_MESSAGES
    const char* lang = nullptr;       // LANG
};

// The user's language: ZELK_LANG when it names Japanese or English; else the
// first entry of LANGUAGE that names one of them, as gettext goes through
// that list; else the messages locale (LC_ALL, else LC_MESSAGES, else LANG).
// Japanese when that names Japanese ("ja", "ja_JP.UTF-8"), English for every
// other language and for none (the C locale).
Language UserLanguage(const LanguageEnvironment& environment);
// UserLanguage for the process's environment.
Language UserLanguage();
// The language of the messages locale alone (LC_ALL, else LC_MESSAGES, else
// LANG), ZELK_LANG and LANGUAGE aside: what other programs' own texts follow,
// such as the names a browser shows for its bookmark roots.
Language LocaleLanguage(const LanguageEnvironment& environment);
Language LocaleLanguage();
// The language's code: "ja" or "en".
const char* Code(Language language);

// A text of the program in the user's language: `sourceUtf8`, the Japanese
// text, when the user's language is Japanese; its English translation under
// `context` otherwise (the source itself when there is none). The window
// puts the toolkit's translation in (SetTranslator); elsewhere the
// translations are the ones built into the program from the same file.
// lupdate reads every call of Translate as one of QCoreApplication::translate.
std::string Translate(const char* context, const char* sourceUtf8);
// Translate, as Shift-JIS.
AnsiString TranslateAnsi(const char* context, const char* sourceUtf8);

// `text` with %1, %2, ... replaced by `arguments` in one pass (what an
// argument holds is not looked at again); works on UTF-8 and Shift-JIS
// alike, whose second bytes are never "%" or a digit.
std::string Format(std::string_view text, std::initializer_list<std::string_view> arguments);

// Marks a text for translation that is looked up later (lupdate reads it as
// QT_TRANSLATE_NOOP).
#define ZELK_TRANSLATE_NOOP(context, sourceUtf8) sourceUtf8

// The English translation built into the program, or null.
const char* BuiltInEnglish(std::string_view context, std::string_view sourceUtf8);

// Replaces how Translate finds a translation (null: the built-in one for the
// user's language). The window installs the toolkit's.
using Translator = std::string (*)(const char* context, const char* sourceUtf8);
void SetTranslator(Translator translator);

} // namespace i18n
