/*
 * Checks how the user's language is chosen from environment values, how numbered places in a text
 * are filled, and how a text is translated. The language tests hand their values in through Of, so
 * they leave the process environment alone; the Translation tests work on process-wide state
 * instead, ZELK_LANG and the translator that is set. A translation is looked up by context and
 * source text, and the source text is Japanese.
 */
#include "platform/Language.h"

#include "platform/ShiftJis.h"

#include <gtest/gtest.h>

namespace {

using i18n::Language;
using i18n::LanguageEnvironment;

// The arguments stand in the order of precedence that the tests below establish, strongest first;
// nullptr stands for a variable that is not set.
Language Of(const char* zelkLang, const char* language, const char* lcAll, const char* lcMessages,
            const char* lang)
{
    return i18n::UserLanguage(LanguageEnvironment{zelkLang, language, lcAll, lcMessages, lang});
}

TEST(UserLanguage, JapaneseForAJapaneseMessagesLocaleEnglishForEveryOther)
{
    EXPECT_EQ(Of(nullptr, nullptr, nullptr, nullptr, "ja_JP.UTF-8"), Language::Japanese);
    EXPECT_EQ(Of(nullptr, nullptr, nullptr, nullptr, "ja_JP.eucJP"), Language::Japanese);
    EXPECT_EQ(Of(nullptr, nullptr, nullptr, nullptr, "ja"), Language::Japanese);
    EXPECT_EQ(Of(nullptr, nullptr, nullptr, nullptr, "en_US.UTF-8"), Language::English);
    EXPECT_EQ(Of(nullptr, nullptr, nullptr, nullptr, "de_DE.UTF-8"), Language::English);
    EXPECT_EQ(Of(nullptr, nullptr, nullptr, nullptr, "C"), Language::English);
    EXPECT_EQ(Of(nullptr, nullptr, nullptr, nullptr, "C.UTF-8"), Language::English);
    EXPECT_EQ(Of(nullptr, nullptr, nullptr, nullptr, nullptr), Language::English);
    EXPECT_EQ(Of(nullptr, nullptr, nullptr, nullptr, ""), Language::English);
    // "jam" is no Japanese.
    EXPECT_EQ(Of(nullptr, nullptr, nullptr, nullptr, "jam_XX.UTF-8"), Language::English);
}

TEST(UserLanguage, TheMessagesLocaleIsLcAllThenLcMessagesThenLang)
{
    EXPECT_EQ(Of(nullptr, nullptr, "C", "ja_JP.UTF-8", "ja_JP.UTF-8"), Language::English);
    EXPECT_EQ(Of(nullptr, nullptr, "ja_JP.UTF-8", "C", "C"), Language::Japanese);
    EXPECT_EQ(Of(nullptr, nullptr, nullptr, "ja_JP.UTF-8", "en_US.UTF-8"), Language::Japanese);
    // An empty LC_ALL counts as unset, so LC_MESSAGES decides and the Japanese LANG is not
    // reached.
    EXPECT_EQ(Of(nullptr, nullptr, "", "en_GB.UTF-8", "ja_JP.UTF-8"), Language::English);
}

TEST(UserLanguage, LanguageIsGoneThroughForTheFirstLanguageTheProgramSpeaks)
{
    EXPECT_EQ(Of(nullptr, "ja", nullptr, nullptr, "en_US.UTF-8"), Language::Japanese);
    EXPECT_EQ(Of(nullptr, "en_US:en", nullptr, nullptr, "ja_JP.UTF-8"), Language::English);
    // "fr" is passed over and "ja" comes before "en"; the C locale does not switch the list off.
    EXPECT_EQ(Of(nullptr, "fr:ja:en", nullptr, nullptr, "C"), Language::Japanese);
    EXPECT_EQ(Of(nullptr, "fr:en:ja", nullptr, nullptr, "ja_JP.UTF-8"), Language::English);
    // None of its languages is spoken: the locale decides.
    EXPECT_EQ(Of(nullptr, "fr:de", nullptr, nullptr, "ja_JP.UTF-8"), Language::Japanese);
    EXPECT_EQ(Of(nullptr, "fr:de", nullptr, nullptr, "C"), Language::English);
    EXPECT_EQ(Of(nullptr, "", nullptr, nullptr, "ja_JP.UTF-8"), Language::Japanese);
}

TEST(UserLanguage, ZelkLangOverridesEverything)
{
    EXPECT_EQ(Of("ja", "en", "en_US.UTF-8", nullptr, nullptr), Language::Japanese);
    EXPECT_EQ(Of("en", "ja", "ja_JP.UTF-8", nullptr, nullptr), Language::English);
    // A whole locale name is accepted here as well as a bare language code.
    EXPECT_EQ(Of("ja_JP.UTF-8", nullptr, "C", nullptr, nullptr), Language::Japanese);
    // A language the program does not speak is passed over.
    EXPECT_EQ(Of("fr", nullptr, "ja_JP.UTF-8", nullptr, nullptr), Language::Japanese);
    EXPECT_EQ(Of("", nullptr, "ja_JP.UTF-8", nullptr, nullptr), Language::Japanese);
}

TEST(Format, FillsTheNumberedPlacesInOnePass)
{
    EXPECT_EQ(i18n::Format("%1 には値が必要です。", {"--out"}), "--out には値が必要です。");
    // Places go by number, not by position, so a translation may put its arguments in another
    // order.
    EXPECT_EQ(i18n::Format("%2 then %1", {"a", "b"}), "b then a");
    // What an argument holds is not filled in again; a place without an
    // argument and a lone "%" stay as they are.
    EXPECT_EQ(i18n::Format("%1 %2", {"%2", "x"}), "%2 x");
    EXPECT_EQ(i18n::Format("100% %3", {"a"}), "100% %3");
    EXPECT_EQ(i18n::Format("%", {}), "%");
}

TEST(BuiltInEnglish, HasTheTranslationsOfTheTranslationFile)
{
    EXPECT_STREQ(i18n::BuiltInEnglish("pages::texts", "確認"), "Confirm");
    EXPECT_STREQ(i18n::BuiltInEnglish("pages::texts", "変換が終了しました。\r\n\r\nﾌﾞﾗｳｻﾞで表示しますか？"),
                 "The conversion is complete.\r\n\r\nDo you want to view the pages in the browser?");
    EXPECT_STREQ(i18n::BuiltInEnglish("zelk-convert", "%1 には値が必要です。"), "%1 needs a value.");
    // A miss is nullptr, not the source text; keeping the source in that case is the work of
    // Translate, tested below.
    EXPECT_EQ(i18n::BuiltInEnglish("pages::texts", "no such text"), nullptr);
    EXPECT_EQ(i18n::BuiltInEnglish("no such context", "確認"), nullptr);
}

// The translator is process-wide and would outlast the test that set it; clearing it after each
// test lets the next one meet the built-in texts.
class Translation : public ::testing::Test {
protected:
    void TearDown() override { i18n::SetTranslator(nullptr); }
};

TEST_F(Translation, IsTheSourceInJapaneseAndTheBuiltInEnglishOtherwise)
{
    ::setenv("ZELK_LANG", "ja", 1);
    EXPECT_EQ(i18n::Translate("pages::texts", "確認"), "確認");
    // TranslateAnsi gives the same text as Shift-JIS bytes.
    EXPECT_EQ(i18n::TranslateAnsi("pages::texts", "確認"), sjis::FromUtf8("確認"));
    ::setenv("ZELK_LANG", "en", 1);
    // The new value counts within the same process, so the language must not be fixed at the first
    // translation.
    EXPECT_EQ(i18n::Translate("pages::texts", "確認"), "Confirm");
    // A text without a translation stays as it is.
    EXPECT_EQ(i18n::Translate("pages::texts", "未訳"), "未訳");
    ::unsetenv("ZELK_LANG");
}

TEST_F(Translation, GoesThroughTheTranslatorThatIsSet)
{
    // Gives back both of its arguments, so the result shows that context and source arrive
    // unchanged and in this order.
    i18n::SetTranslator([](const char* context, const char* source) {
        return std::string(context) + "/" + source;
    });
    EXPECT_EQ(i18n::Translate("c", "s"), "c/s");
}

} // namespace
