// How the end of a run is told: the same table for the window and
// zelk-convert, the file named in every message about one.
#include "pages/RunMessages.h"
#include "bookmarks/Sources.h"
#include "platform/Language.h"
#include "platform/Launcher.h"

#include "platform/ShiftJis.h"
#include "support/Environment.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

using errors::Kind;
using pages::Field;
using pages::Shown;

// Told texts are compared as Shift-JIS bytes, so words written here in UTF-8 are converted before
// they are joined with file names or line breaks.
AnsiString Sjis(const char* utf8)
{
    return sjis::FromUtf8(utf8);
}

TEST(RunMessages, EachKindHasItsExitCodeAndWayOfShowing)
{
    // The language is set before the first text is asked for, so the result does not depend on the
    // environment the tests are started in.
    testing_support::ScopedEnv language("ZELK_LANG", "ja");
    struct Case {
        Kind kind;
        int exitCode;
        Shown shown;
        Field field;
        bool beforeAnyChange;
    };
    // The rows that point at a field, Source or Output, are all told before any change; SameFile
    // is the one row told that early without a field. The exit code does not follow from the way
    // of showing: SystemReport occurs with 2, 3 and 70, so the columns have to be set separately
    // for a new kind.
    const Case cases[] = {
        {Kind::FavoritesFolderInvalid, 2, Shown::Box, Field::Source, true},
        {Kind::OutputFolderInvalid, 2, Shown::Box, Field::Output, true},
        {Kind::OutputFolderEmpty, 2, Shown::DefaultReport, Field::None, false},
        {Kind::NotBookmarks, 2, Shown::Box, Field::Source, true},
        {Kind::Damaged, 2, Shown::Box, Field::Source, true},
        {Kind::NoBrowser, 2, Shown::Box, Field::Source, true},
        {Kind::SourceUnreadable, 2, Shown::SystemReport, Field::None, false},
        {Kind::Encrypted, 2, Shown::Box, Field::Source, true},
        {Kind::UnknownSource, 2, Shown::Box, Field::Source, true},
        {Kind::NotARegularFile, 2, Shown::Box, Field::Source, true},
        {Kind::TooDeep, 2, Shown::Box, Field::Source, true},
        {Kind::TooLarge, 2, Shown::Box, Field::Source, true},
        {Kind::Changing, 2, Shown::Box, Field::Source, true},
        {Kind::Truncated, 0, Shown::Box, Field::None, false},
        {Kind::ProfilePassedOver, 0, Shown::Nothing, Field::None, false},
        {Kind::Denied, 0, Shown::Nothing, Field::None, false},
        {Kind::ReadFailed, 70, Shown::SystemReport, Field::None, false},
        {Kind::ListFull, 70, Shown::DefaultReport, Field::None, false},
        {Kind::OutOfMemory, 70, Shown::DefaultReport, Field::None, false},
        {Kind::NoLinks, 1, Shown::Box, Field::None, false},
        {Kind::CreateFailed, 3, Shown::SystemReport, Field::None, false},
        {Kind::WriteFailed, 70, Shown::DefaultReport, Field::None, false},
        {Kind::Stopped, 0, Shown::Nothing, Field::None, false},
        {Kind::SameFile, 64, Shown::Box, Field::None, true},
        {Kind::LaunchFailed, 70, Shown::SystemReport, Field::None, false},
        {Kind::None, 0, Shown::Box, Field::None, false},
    };
    for (const Case& c : cases) {
        // The request is empty and so names no export file. That matters for NotARegularFile,
        // which gives 2 and the Source field here but 3 and no field when the error's file is the
        // export.
        const pages::Told told = pages::Tell(errors::Fail(c.kind), pages::Request());
        EXPECT_EQ(told.exitCode, c.exitCode) << static_cast<int>(c.kind);
        EXPECT_EQ(told.shown, c.shown) << static_cast<int>(c.kind);
        EXPECT_EQ(told.field, c.field) << static_cast<int>(c.kind);
        EXPECT_EQ(told.beforeAnyChange, c.beforeAnyChange) << static_cast<int>(c.kind);
        // Kinds that are not shown may leave the window text empty; each other row must have
        // words, even without a file or a system error.
        if (c.shown != Shown::Nothing) {
            EXPECT_FALSE(told.windowText.empty()) << static_cast<int>(c.kind);
        }
    }
}

TEST(RunMessages, TheFileIsNamedBelowTheWindowsTextAndBeforeTheTerminalsText)
{
    testing_support::ScopedEnv language("ZELK_LANG", "ja");
    const std::string folder = "/tmp/お気に入り";
    // The error carries the path in UTF-8, while both told texts hold it in Shift-JIS, so the
    // expected texts are built from the converted form.
    const AnsiString shown = sjis::FromFileName(folder);
    struct Case {
        errors::Error error;
        AnsiString window;
        AnsiString terminal;
    };
    // In the window the file follows the words after an empty line; in the terminal it comes first
    // with a colon. An empty path, as in the OutputFolderInvalid row, brings neither the empty
    // line nor the colon. Damaged, TooDeep, Truncated and Encrypted have two wordings, half-width
    // katakana for the window and full-width for the terminal, so both must be changed together.
    // Truncated also puts its warning word ahead of the file name.
    const Case cases[] = {
        // The specified text stays whole and first.
        {errors::Fail(Kind::FavoritesFolderInvalid, 0, folder),
         Sjis("お気に入りが格納されているﾌｫﾙﾀﾞが不正です。") + "\r\n\r\n" + shown,
         shown + ": " + Sjis("お気に入りが格納されているﾌｫﾙﾀﾞが不正です。")},
        {errors::Fail(Kind::OutputFolderInvalid, 0, ""), Sjis("保存先ﾌｫﾙﾀﾞが不正です。"),
         Sjis("保存先ﾌｫﾙﾀﾞが不正です。")},
        // A refusal is the system's reason, then the file.
        {errors::Fail(Kind::CreateFailed, EACCES, folder + "/link.html"),
         Sjis("Permission denied") + "\r\n\r\n" + shown + "/link.html", shown + "/link.html: Permission denied"},
        {errors::Fail(Kind::WriteFailed, ENOSPC, folder + "/link.html"),
         Sjis("No space left on device") + "\r\n\r\n" + shown + "/link.html",
         shown + "/link.html: No space left on device"},
        // What a parser said goes with zelk-convert's line.
        {errors::Fail(Kind::Damaged, 0, folder + "/places.sqlite", "SQLite: malformed"),
         Sjis("ﾌﾞｯｸﾏｰｸﾌｧｲﾙが壊れていて読めません。") + "\r\n\r\n" + shown + "/places.sqlite",
         shown + "/places.sqlite: " + Sjis("ブックマークファイルが壊れていて読めません。 (SQLite: malformed)")},
        {errors::Fail(Kind::TooDeep, 0, "deep.json"), Sjis("ﾌｫﾙﾀﾞの入れ子が深すぎます。") + "\r\n\r\ndeep.json",
         "deep.json: " + Sjis("フォルダの入れ子が深すぎます (10000 段まで)。")},
        {errors::Fail(Kind::Truncated, 0, "cut.html"),
         Sjis("ﾌｧｲﾙが途中で終わっています (ﾀｸﾞかﾌｫﾙﾀﾞが閉じていません)。\r\nそれまでのﾌﾞｯｸﾏｰｸを変換しました。\r\n\r\ncut.html"),
         Sjis("警告: cut.html: ファイルが途中で終わっています (タグかフォルダが閉じていません)。"
              "それまでのブックマークを変換します。")},
        // A program not started: the launcher's reason, then what it was to open.
        {launcher::NotStarted("file:///tmp/link.html", "No application for text/html"),
         "No application for text/html\r\n\r\nfile:///tmp/link.html",
         "file:///tmp/link.html: No application for text/html"},
        // What to do instead: the browser's own export.
        {errors::Fail(Kind::Encrypted, 0, "Default/EncryptedBookmarks2"),
         Sjis("ﾌﾞﾗｳｻﾞがﾌﾞｯｸﾏｰｸを暗号化して保存しているので読めません。\r\n"
              "ﾌﾞﾗｳｻﾞの「ﾌﾞｯｸﾏｰｸをｴｸｽﾎﾟｰﾄ」で HTML ﾌｧｲﾙに書き出し、そのﾌｧｲﾙを選んでください。\r\n\r\n"
              "Default/EncryptedBookmarks2"),
         "Default/EncryptedBookmarks2: "
             + Sjis("ブラウザがブックマークを暗号化して保存しているので読めません。ブラウザの「ブックマークをエクスポート」で "
                    "HTML ファイルに書き出し、zelk-convert --bookmarks そのファイル で変換してください。")},
        // Texts that concern no file.
        {errors::Fail(Kind::ListFull), Sjis("行を挿入できません"), Sjis("行を挿入できません")},
        {errors::Error(), Sjis("変換が終了しました。\r\n\r\nﾌﾞﾗｳｻﾞで表示しますか？"), Sjis("変換が終了しました。")},
    };
    for (const Case& c : cases) {
        // Both texts are compared whole, so a changed separator, line break or closing mark fails
        // here as surely as a changed word.
        const pages::Told told = pages::Tell(c.error, pages::Request());
        EXPECT_EQ(told.windowText, c.window) << static_cast<int>(c.error.kind);
        EXPECT_EQ(told.terminalText, c.terminal) << static_cast<int>(c.error.kind);
    }
}

TEST(RunMessages, AnExportThatIsNoFileCannotBeCreated)
{
    testing_support::ScopedEnv language("ZELK_LANG", "ja");
    pages::Request request;
    // The path decides how a file that is not regular is told: equal to the export's path it is a
    // creation failure, with exit code 3 and no field.
    request.exportBookmarks = "/tmp/fifo";
    const pages::Told asExport = pages::Tell(errors::Fail(Kind::NotARegularFile, 0, "/tmp/fifo"), request);
    EXPECT_EQ(asExport.exitCode, 3);
    EXPECT_EQ(asExport.field, Field::None);
    EXPECT_EQ(asExport.terminalText, "/tmp/fifo: " + Sjis("通常のファイルではありません (FIFO やデバイスには書き出しません)。"));
    // Only the path differs from the call above. It is not the export's, so the error is about the
    // source: exit code 2, with the Source field to correct.
    const pages::Told asSource = pages::Tell(errors::Fail(Kind::NotARegularFile, 0, "/tmp/other"), request);
    EXPECT_EQ(asSource.exitCode, 2);
    EXPECT_EQ(asSource.field, Field::Source);
}

TEST(RunMessages, EnglishWordsComeFromTheTranslation)
{
    testing_support::ScopedEnv language("ZELK_LANG", "en");
    const pages::Told told = pages::Tell(errors::Fail(Kind::NoLinks), pages::Request());
    // The test looks for Japanese words left over instead of comparing the English ones, so the
    // translation can be reworded without breaking it.
    EXPECT_EQ(told.windowText.find(Sjis("お気に入り")), std::string::npos);
    EXPECT_FALSE(told.caption.empty());
    EXPECT_EQ(told.caption.find(Sjis("検索結果")), std::string::npos);
}

// A kind of file that a row of the table of sources recognises is named
// wherever the readable kinds are listed, in both languages.
TEST(RunMessages, EveryKindOfFileTheSourcesRecogniseIsNamed)
{
    for (const char* language : {"ja", "en"}) {
        testing_support::ScopedEnv chosen("ZELK_LANG", language);
        // The window text is made after the language is set in this round of the loop, so it and
        // the words looked up below are in the same language.
        const AnsiString window = pages::Tell(errors::Fail(Kind::NotBookmarks), pages::Request()).windowText;
        // The list of readable kinds takes the place of this marker; finding it in the text would
        // mean that the list was never put in.
        EXPECT_EQ(window.find("%1"), std::string::npos) << window;
        for (const bookmarks::Source& source : bookmarks::Sources()) {
            // Rows without a recognising function are passed over, since only files that can be
            // recognised have to be listed as readable.
            if (!source.recognise)
                continue;
            // The format's words go into the translation on the next line, so a row that
            // recognises files but has none must end the test here.
            ASSERT_NE(source.format, nullptr) << source.shown;
            const AnsiString words = i18n::TranslateAnsi("bookmarks::sources", source.format);
            // A format without a translation would come back in Japanese on both sides and still
            // be found below. Looking for a common Japanese particle catches that. The language is
            // wrapped in a string_view so that its characters are compared, not its address.
            if (std::string_view(language) == "en") {
                EXPECT_EQ(words.find(Sjis("の")), std::string::npos) << words;
            }
            EXPECT_NE(window.find(words), std::string::npos) << words;
            // The list is also checked by itself with another separator, so a row missing from
            // either place is noticed.
            EXPECT_NE(pages::ReadableFormats(", ").find(words), std::string::npos) << words;
        }
    }
}

} // namespace
