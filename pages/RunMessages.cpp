/*
 * Turns the error that ended a run into the texts and flags that both front ends show. Tell picks
 * one constant table row with RowOf, copies its fixed columns into a Told, then builds the
 * window's and the terminal's words side by side and joins them with the path. The steps run in a
 * fixed order, since later ones replace, fill in or extend what earlier ones left. Nothing is kept
 * between calls: the words are looked up anew each time, and the two hint functions build their
 * lists from what the bookmarks module reports.
 */
#include "pages/RunMessages.h"

#include "bookmarks/BookmarkFile.h"
#include "bookmarks/BrowserProfiles.h"
#include "bookmarks/Sources.h"
#include "platform/OutOfMemory.h"
#include "platform/Language.h"
#include "platform/ShiftJis.h"
#include "platform/SystemError.h"

#include <algorithm>
#include <string>

namespace pages {
namespace {

using errors::Kind;

// The window's texts are looked up under "pages::texts", zelk-convert's
// under "zelk-convert": the Japanese ones are the program's own words.
constexpr const char* kWindow = "pages::texts";
constexpr const char* kTerminal = "zelk-convert";

// One row of the table: how an error of `kind` is told. A null text is the
// system's reason for the refusal (its errno).
struct Row {
    // The key that RowOf searches by. The first match wins, so a second row of the same kind would
    // not be reached.
    Kind kind;
    Severity severity;
    ExitCode exitCode;
    Shown shown;
    Field field;
    bool beforeAnyChange;
    // Null has two outcomes in Tell: with Shown::Nothing the window's text gets no words, with
    // another Shown both texts become the system's reason or the out-of-memory text.
    const char* windowText;
    // Null in the rows shown as DefaultReport or Nothing; Told::caption is then empty.
    const char* caption;
    // A %1 here does not mean the same in each row: Tell puts the depth limit in for TooDeep and
    // the path for Truncated and ProfilePassedOver. A new row with a place marker needs its own
    // step in Tell, because the general case formats nothing.
    const char* terminalText;
    // The two hints stand last with defaults so that most rows can leave them out. Rows are filled
    // by position, so SameFile has to spell out false here to reach usageHint.
    bool formatsHint = false;
    bool usageHint = false;
};

// "エラー", "警告" and "検索結果" are the boxes' captions.
constexpr const char* kErrorCaption = ZELK_TRANSLATE_NOOP("pages::texts", "エラー");
constexpr const char* kWarningCaption = ZELK_TRANSLATE_NOOP("pages::texts", "警告");
// What stands between the kinds of file where they are listed in a line.
constexpr const char* kListSeparator = ZELK_TRANSLATE_NOOP("pages::texts", "、");

// The table. Rows of Denied and Stopped have no words: a folder or shortcut
// passed over for want of permission is counted and told once at the end of
// zelk-convert's run, and a stopped run ends in silence.
const Row kRows[] = {
    {Kind::FavoritesFolderInvalid, Severity::Error, kSourceInvalid, Shown::Box, Field::Source, true,
     ZELK_TRANSLATE_NOOP("pages::texts", "お気に入りが格納されているﾌｫﾙﾀﾞが不正です。"), kErrorCaption,
     ZELK_TRANSLATE_NOOP("zelk-convert", "お気に入りが格納されているﾌｫﾙﾀﾞが不正です。")},
    {Kind::OutputFolderInvalid, Severity::Error, kSourceInvalid, Shown::Box, Field::Output, true,
     ZELK_TRANSLATE_NOOP("pages::texts", "保存先ﾌｫﾙﾀﾞが不正です。"), kErrorCaption,
     ZELK_TRANSLATE_NOOP("zelk-convert", "保存先ﾌｫﾙﾀﾞが不正です。")},
    // The run time's range error of the original: an output folder that is
    // empty after trimming has no last character, so no page has a path.
    {Kind::OutputFolderEmpty, Severity::Error, kSourceInvalid, Shown::DefaultReport, Field::None, false,
     ZELK_TRANSLATE_NOOP("pages::texts", "範囲エラー: 保存先ﾌｫﾙﾀﾞが空です。"), nullptr,
     ZELK_TRANSLATE_NOOP("zelk-convert", "保存先フォルダが空です。")},
    {Kind::NotBookmarks, Severity::Error, kSourceInvalid, Shown::Box, Field::Source, true,
     // %1: the kinds of file that are read (ReadableFormats).
     ZELK_TRANSLATE_NOOP("pages::texts", "ﾌﾞｯｸﾏｰｸﾌｧｲﾙ (%1) ではありません。"),
     kErrorCaption, ZELK_TRANSLATE_NOOP("zelk-convert", "ブックマークファイルではありません。"), true},
    {Kind::Damaged, Severity::Error, kSourceInvalid, Shown::Box, Field::Source, true,
     ZELK_TRANSLATE_NOOP("pages::texts", "ﾌﾞｯｸﾏｰｸﾌｧｲﾙが壊れていて読めません。"), kErrorCaption,
     ZELK_TRANSLATE_NOOP("zelk-convert", "ブックマークファイルが壊れていて読めません。")},
    {Kind::NoBrowser, Severity::Error, kSourceInvalid, Shown::Box, Field::Source, true,
     ZELK_TRANSLATE_NOOP("pages::texts", "お気に入りが格納されているﾌｫﾙﾀﾞが不正です。"), kErrorCaption,
     ZELK_TRANSLATE_NOOP("zelk-convert", "このブラウザのブックマークが見つかりません"
                                         " (見つかったものは zelk-convert --list-browsers が表示します)。")},
    {Kind::SourceUnreadable, Severity::Error, kSourceInvalid, Shown::SystemReport, Field::None, false,
     nullptr, kErrorCaption, nullptr},
    {Kind::Encrypted, Severity::Error, kSourceInvalid, Shown::Box, Field::Source, true,
     ZELK_TRANSLATE_NOOP("pages::texts", "ﾌﾞﾗｳｻﾞがﾌﾞｯｸﾏｰｸを暗号化して保存しているので読めません。\r\n"
                                         "ﾌﾞﾗｳｻﾞの「ﾌﾞｯｸﾏｰｸをｴｸｽﾎﾟｰﾄ」で HTML ﾌｧｲﾙに書き出し、そのﾌｧｲﾙを選んでください。"),
     kErrorCaption,
     ZELK_TRANSLATE_NOOP("zelk-convert", "ブラウザがブックマークを暗号化して保存しているので読めません。"
                                         "ブラウザの「ブックマークをエクスポート」で HTML ファイルに書き出し、"
                                         "zelk-convert --bookmarks そのファイル で変換してください。")},
    {Kind::UnknownSource, Severity::Error, kSourceInvalid, Shown::Box, Field::Source, true,
     ZELK_TRANSLATE_NOOP("pages::texts", "そのようなﾌｧｲﾙもﾌｫﾙﾀﾞもﾌﾞﾗｳｻﾞもありません。"), kErrorCaption,
     ZELK_TRANSLATE_NOOP("zelk-convert", "そのようなファイルもフォルダも、この名前のブラウザもありません。"), true},
    {Kind::NotARegularFile, Severity::Error, kSourceInvalid, Shown::Box, Field::Source, true,
     ZELK_TRANSLATE_NOOP("pages::texts", "通常のﾌｧｲﾙではありません (FIFO、ﾃﾞﾊﾞｲｽ、ﾌｫﾙﾀﾞは読みません)。"),
     kErrorCaption,
     ZELK_TRANSLATE_NOOP("zelk-convert", "通常のファイルではありません (FIFO、デバイス、フォルダは読みません)。")},
    {Kind::TooDeep, Severity::Error, kSourceInvalid, Shown::Box, Field::Source, true,
     ZELK_TRANSLATE_NOOP("pages::texts", "ﾌｫﾙﾀﾞの入れ子が深すぎます。"), kErrorCaption,
     ZELK_TRANSLATE_NOOP("zelk-convert", "フォルダの入れ子が深すぎます (%1 段まで)。")},
    {Kind::TooLarge, Severity::Error, kSourceInvalid, Shown::Box, Field::Source, true,
     ZELK_TRANSLATE_NOOP("pages::texts", "ﾌﾞｯｸﾏｰｸのﾃﾞｰﾀﾍﾞｰｽが、ﾌﾞｯｸﾏｰｸとしてありえないほど多くの行を返します。"),
     kErrorCaption,
     ZELK_TRANSLATE_NOOP("zelk-convert", "ブックマークのデータベースが、ブックマークとしてありえないほど多くの行を返します"
                                         " (細工されたデータベースです)。")},
    {Kind::Changing, Severity::Error, kSourceInvalid, Shown::Box, Field::Source, true,
     ZELK_TRANSLATE_NOOP("pages::texts", "ﾌﾞﾗｳｻﾞがﾌﾞｯｸﾏｰｸﾌｧｲﾙに書き込み中です。しばらくしてからもう一度試してください。"),
     kErrorCaption,
     ZELK_TRANSLATE_NOOP("zelk-convert", "ブラウザがこのファイルに書き込み中で、読むたびに変わっています。"
                                         "しばらくしてからもう一度試してください。")},
    {Kind::Truncated, Severity::Warning, kWritten, Shown::Box, Field::None, false,
     ZELK_TRANSLATE_NOOP("pages::texts", "ﾌｧｲﾙが途中で終わっています (ﾀｸﾞかﾌｫﾙﾀﾞが閉じていません)。\r\nそれまでのﾌﾞｯｸﾏｰｸを変換しました。"),
     kWarningCaption,
     ZELK_TRANSLATE_NOOP("zelk-convert", "警告: %1: ファイルが途中で終わっています "
                                         "(タグかフォルダが閉じていません)。"
                                         "それまでのブックマークを変換します。")},
    {Kind::ProfilePassedOver, Severity::Warning, kWritten, Shown::Nothing, Field::None, false, nullptr, nullptr,
     ZELK_TRANSLATE_NOOP("zelk-convert", "警告: %1: IsRelative=0 のプロファイルのパス \"%2\" が絶対パスではないので、"
                                         "このプロファイルは飛ばしました。")},
    {Kind::Denied, Severity::Notice, kWritten, Shown::Nothing, Field::None, false, nullptr, nullptr, nullptr},
    {Kind::ReadFailed, Severity::Error, kOtherFailure, Shown::SystemReport, Field::None, false,
     nullptr, kErrorCaption, nullptr},
    {Kind::ListFull, Severity::Error, kOtherFailure, Shown::DefaultReport, Field::None, false,
     ZELK_TRANSLATE_NOOP("pages::texts", "行を挿入できません"), nullptr,
     ZELK_TRANSLATE_NOOP("pages::texts", "行を挿入できません")},
    {Kind::OutOfMemory, Severity::Error, kOtherFailure, Shown::DefaultReport, Field::None, false,
     nullptr, nullptr, nullptr},
    {Kind::NoLinks, Severity::Information, kNoLinks, Shown::Box, Field::None, false,
     ZELK_TRANSLATE_NOOP("pages::texts", "お気に入りが見つかりません。\r\n\r\nHTMLﾌｧｲﾙは作成されませんでした。"),
     ZELK_TRANSLATE_NOOP("pages::texts", "検索結果"),
     ZELK_TRANSLATE_NOOP("pages::texts", "お気に入りが見つかりません。\r\n\r\nHTMLﾌｧｲﾙは作成されませんでした。")},
    {Kind::CreateFailed, Severity::Error, kCannotCreate, Shown::SystemReport, Field::None, false,
     nullptr, kErrorCaption, nullptr},
    {Kind::WriteFailed, Severity::Error, kOtherFailure, Shown::DefaultReport, Field::None, false,
     nullptr, nullptr, nullptr},
    {Kind::Stopped, Severity::Information, kWritten, Shown::Nothing, Field::None, false, nullptr, nullptr, nullptr},
    {Kind::SameFile, Severity::Error, kUsage, Shown::Box, Field::None, true,
     ZELK_TRANSLATE_NOOP("pages::texts", "HTMLﾌｧｲﾙと同じﾌｧｲﾙには書き出せません。"), kErrorCaption,
     ZELK_TRANSLATE_NOOP("zelk-convert", "ページファイルと同じファイルには書き出せません。"), false, true},
    {Kind::LaunchFailed, Severity::Error, kOtherFailure, Shown::SystemReport, Field::None, false,
     nullptr, kErrorCaption, nullptr},
    {Kind::None, Severity::Information, kWritten, Shown::Box, Field::None, false,
     ZELK_TRANSLATE_NOOP("pages::texts", "変換が終了しました。\r\n\r\nﾌﾞﾗｳｻﾞで表示しますか？"),
     ZELK_TRANSLATE_NOOP("pages::texts", "変換完了"), nullptr},
};

// A file to be written that is no regular file: the export, told apart
// from a source that is none.
const Row kExportNotARegularFile = {
    Kind::NotARegularFile, Severity::Error, kCannotCreate, Shown::Box, Field::None, true,
    ZELK_TRANSLATE_NOOP("pages::texts", "通常のﾌｧｲﾙではありません (FIFO、ﾃﾞﾊﾞｲｽ、ﾌｫﾙﾀﾞは読みません)。"),
    kErrorCaption,
    ZELK_TRANSLATE_NOOP("zelk-convert", "通常のファイルではありません (FIFO やデバイスには書き出しません)。")};

const Row& RowOf(const errors::Error& error, const Request& request)
{
    // One kind serves two files, and only the path tells them apart: it must equal the request's
    // export path byte for byte. A FIFO as the source gives exit status 2 and the focus on the
    // source field; the same FIFO as the export gives 3 and no field. Without the test for an
    // empty export path, an error without a path would match in a run that exports nothing.
    if (error.kind == Kind::NotARegularFile && !request.exportBookmarks.empty()
        && error.path == request.exportBookmarks)
        return kExportNotARegularFile;
    for (const Row& row : kRows)
        if (row.kind == error.kind)
            return row;
    // A kind without a row is told in the words of the first row, with exit status 2, so moving
    // another row to the top changes this fallback too.
    return kRows[0];
}

// The lookup goes by context and text together, so the context passed has to be the one the row's
// literal is marked with. A null text gives an empty string and is not looked up.
AnsiString Words(const char* context, const char* text)
{
    return text ? i18n::TranslateAnsi(context, text) : AnsiString();
}

} // namespace

// The separator goes before each format but the first, which is known by the text still being
// empty: formats A, B and C with "、" give "A、B、C".
AnsiString ReadableFormats(const AnsiString& separator)
{
    AnsiString text;
    // The qualifier is needed: inside this namespace the plain name would find the function being
    // defined here.
    for (const char* format : bookmarks::ReadableFormats())
        text += (text.empty() ? AnsiString() : separator) + i18n::TranslateAnsi("bookmarks::sources", format);
    return text;
}

AnsiString BrowserFoldersHint()
{
    AnsiString hint = i18n::TranslateAnsi(kWindow, "このｼｽﾃﾑのﾌﾞﾗｳｻﾞはﾌﾞｯｸﾏｰｸを次の場所に置いています:");
    const AnsiString profile = i18n::TranslateAnsi(kWindow, "<ﾌﾟﾛﾌｧｲﾙ>");
    for (const bookmarks::BrowserFolder& browser : bookmarks::BrowserFolders(bookmarks::HomePlacesHere())) {
        std::string name = browser.name;
        // Pads to a column of 12 bytes but leaves at least one space: a name of 7 bytes gets 5
        // spaces, one of 15 bytes gets 1. The bytes counted are those of the UTF-8 text, before it
        // becomes Shift-JIS.
        name.resize(std::max<std::size_t>(name.size() + 1, 12), ' ');
        std::string shown = browser.shown;
        shown.resize(std::max<std::size_t>(shown.size() + 1, 20), ' ');
        // The line break comes first, so the hint ends without one and the caller can append it as
        // it is. The folder is in file-system bytes and the other parts in UTF-8, hence two
        // conversions. The profile's placeholder appears only for a browser that keeps profiles;
        // otherwise the file follows the folder directly.
        hint += "\r\n  " + sjis::FromUtf8(name + shown) + sjis::FromFileName(browser.folder) + "/"
                + (browser.profiles ? profile + "/" : AnsiString()) + sjis::FromUtf8(browser.file);
    }
    return hint;
}

Told Tell(const errors::Error& error, const Request& request)
{
    const Row& row = RowOf(error, request);
    Told told;
    told.severity = row.severity;
    told.exitCode = row.exitCode;
    told.shown = row.shown;
    told.field = row.field;
    told.beforeAnyChange = row.beforeAnyChange;
    told.caption = Words(kWindow, row.caption);
    told.formatsHint = row.formatsHint;
    told.usageHint = row.usageHint;

    // For display only; RowOf has already compared the path in its original bytes.
    const AnsiString path = sjis::FromFileName(error.path);
    // What went wrong: the table's words, the system's reason for a refusal,
    // or what running out of memory is called.
    AnsiString window = Words(kWindow, row.windowText);
    AnsiString terminal = Words(kTerminal, row.terminalText);
    // The terminal texts of these two rows are marked for the window's context, but were just
    // looked up under zelk-convert's. Taking over the window's words gives both front ends the
    // same translation.
    if (row.kind == Kind::ListFull || row.kind == Kind::NoLinks)
        terminal = window;
    // The window's first line: its question is zelk-convert's --open.
    if (row.kind == Kind::None)
        terminal = window.substr(0, window.find("\r\n"));
    // The test on Shown keeps the rows without a box out: ProfilePassedOver has no window text
    // either, and its terminal warning would otherwise be replaced by a system message.
    if (!row.windowText && row.shown != Shown::Nothing) {
        window = error.kind == Kind::OutOfMemory ? errors::OutOfMemoryText() : syserr::MessageText(error.system);
        terminal = window;
    }
    // A program not started: the launcher's reason, in the system's words.
    if (row.kind == Kind::LaunchFailed && !error.detail.empty())
        window = terminal = sjis::FromUtf8(error.detail);
    // Only the window's text lists the formats in its sentence; zelk-convert prints its own list
    // when formatsHint is set.
    if (row.kind == Kind::NotBookmarks)
        window = i18n::Format(window, {ReadableFormats(i18n::TranslateAnsi(kWindow, kListSeparator))});
    // The window's text has no place for the number, so only the terminal's names the limit.
    if (row.kind == Kind::TooDeep)
        terminal = i18n::Format(terminal, {std::to_string(bookmarks::kMaxDepth)});
    // The reader's detail goes to the terminal alone, in brackets after the words; the window's
    // text leaves it out.
    if (!error.detail.empty() && (row.kind == Kind::NotBookmarks || row.kind == Kind::Damaged))
        terminal += " (" + sjis::FromUtf8(error.detail) + ")";

    // These three kinds concern the run as a whole, so a path is left out even if the error
    // carries one. This test has to come before the cases below, which all add the path.
    if (row.kind == Kind::None || row.kind == Kind::NoLinks || row.kind == Kind::ListFull || path.empty()) {
        told.windowText = window;
        told.terminalText = terminal;
    } else if (row.kind == Kind::Truncated || row.kind == Kind::ProfilePassedOver) {
        // ProfilePassedOver has no words for the window, and its text stays empty instead of
        // holding a lone path.
        told.windowText = window.empty() ? AnsiString() : window + "\r\n\r\n" + path;
        // These texts begin with "警告: ", so the path goes in at %1 and not in front. The detail is
        // %2, which only ProfilePassedOver uses.
        told.terminalText = i18n::Format(terminal, {path, sjis::FromUtf8(error.detail)});
    } else {
        // With the path /out/link.html the window shows the reason, a blank line and the path,
        // while the terminal gets "/out/link.html: " and the reason.
        told.windowText = window + "\r\n\r\n" + path;
        told.terminalText = path + ": " + terminal;
    }
    // Added after the path, so the folder list ends the window's text with or without one. The
    // terminal's text gets only the flag.
    if (row.formatsHint)
        told.windowText += "\r\n\r\n" + BrowserFoldersHint();
    return told;
}

} // namespace pages
