/*
 * Holds one small tree of shortcuts and the exact pages expected from it, byte for byte in
 * Shift-JIS with CR LF line ends. WriteWorkedExampleTree puts the shortcuts on disk, and the three
 * Expected functions spell out the list, index and frame pages for that same tree. The texts
 * depend on each other: a folder added to the tree needs a heading in the list page and a link in
 * both index layouts, and each link's fragment must equal an anchor name in the list page.
 */
#include "support/WorkedExample.h"

#include "support/TempDir.h"

#include "platform/ShiftJis.h"
#include "pages/Maker.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>

namespace testing_support {
namespace {

// The lines in UTF-8, each followed by CR LF, as Shift-JIS.
std::string Lines(std::initializer_list<std::string> lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    // Converted once, after joining. The result is no longer UTF-8, so it may be appended to other
    // converted text but not passed through Lines again.
    return sjis::FromUtf8(text);
}

// The line the pages carry after "<HEAD>" to declare their encoding.
const std::string kCharsetLine = "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Shift_JIS\">";

// Copies kCharsetLine during static initialization, which runs in order of definition, so it has
// to stay below that constant.
const std::string kHead[] = {
    "<HTML>",
    "<HEAD>",
    kCharsetLine,
    "<TITLE>お気に入り</TITLE>",
    "<STYLE TYPE=\"text/css\">",
    "<!--",
    "A:link    { color: #FF0080;text-decoration: underline; }",
    "A:visited { color: #0000FF;text-decoration: underline; }",
    "A:hover   { color: #FF88FF;text-decoration: underline; }",
    "-->",
    "</STYLE></HEAD>",
};

// Opens the list and index pages. The frame page has no style block and writes its own shorter
// head instead.
std::string Head()
{
    std::string head;
    for (const std::string& line : kHead)
        head += line + "\r\n";
    return sjis::FromUtf8(head);
}

} // namespace

// The same address goes into both sections: "top.html" gives BASEURL=top.html and URL=top.html.
std::string ShortcutFile(const std::string& url)
{
    return "[DEFAULT]\r\nBASEURL=" + url + "\r\n[InternetShortcut]\r\nURL=" + url + "\r\n";
}

void WriteWorkedExampleTree(const std::string& root)
{
    // The temporary stream closes at the end of its statement, so each file is complete on disk
    // before the next is written.
    const auto write = [&](const std::string& relative, const std::string& url) {
        const std::filesystem::path path = root + "/" + relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << ShortcutFile(url);
    };
    write("Top.url", "top.html");
    write("Links/News.url", "news.html");
    write("Tools/Editor.url", "editor.html");
    write("Tools/Web/Mail.url", "mail.html");
}

// A shortcut directly in the root is listed under "TOP", and a nested folder's heading joins its
// path with a space, so Tools/Web becomes "Tools Web". The last section comes from no file in the
// tree; its address is taken from maker::kHomePage, so the expectation follows that constant.
std::string ExpectedListPage()
{
    const std::string m = maker::kHomePage;
    return Head()
           + Lines({
               "<BODY>",
               "<HR><B><FONT COLOR=\"#000000\"><A NAME=\"TOP\">TOP</A></FONT></B><BR>",
               "<A HREF=\"top.html\" TARGET=\"_blank\">Top</A><BR><FONT SIZE=2>top.html</FONT><BR>",
               "<BR><HR><B><FONT COLOR=\"#000000\"><A NAME=\"Links\">Links</A></FONT></B><BR>",
               "<A HREF=\"news.html\" TARGET=\"_blank\">News</A><BR><FONT SIZE=2>news.html</FONT><BR>",
               "<BR><HR><B><FONT COLOR=\"#000000\"><A NAME=\"Tools\">Tools</A></FONT></B><BR>",
               "<A HREF=\"editor.html\" TARGET=\"_blank\">Editor</A><BR><FONT SIZE=2>editor.html</FONT><BR>",
               "<BR><HR><B><FONT COLOR=\"#000000\"><A NAME=\"Tools Web\">Tools Web</A></FONT></B><BR>",
               "<A HREF=\"mail.html\" TARGET=\"_blank\">Mail</A><BR><FONT SIZE=2>mail.html</FONT><BR>",
               "<BR><HR><B><FONT COLOR=\"#000000\"><A NAME=\"その他のお友達リンク\">その他のお友達リンク</A></FONT></B><BR>",
               "<A HREF=\"" + m + "\" TARGET=\"_blank\">ＲＵＭＡのホームページだよぉ！！！！</A><BR><FONT SIZE=2>" + m + "</FONT><BR>",
               "",
               "</body>",
               "</html>",
           });
}

std::string ExpectedIndexPage(int layout)
{
    const std::string start = Head()
                              + Lines({
                                  "<BODY><FONT SIZE=3><B>お気に入り</B></FONT><HR>",
                                  "",
                              });
    // Layout 1 puts each folder on a line of its own, ended by <BR>. Tools/Web shows only "Web"
    // behind one "・", while its link keeps the full anchor "Tools Web".
    if (layout == 1)
        return start
               + Lines({
                   "<FONT SIZE=2><A HREF=\"link.html#TOP\" TARGET=\"right\">TOP</A></FONT><BR>",
                   "<FONT SIZE=2><A HREF=\"link.html#Links\" TARGET=\"right\">Links</A></FONT><BR>",
                   "<FONT SIZE=2><A HREF=\"link.html#Tools\" TARGET=\"right\">Tools</A></FONT><BR>",
                   "<FONT SIZE=2>・<A HREF=\"link.html#Tools Web\" TARGET=\"right\">Web</A></FONT><BR>",
                   "<FONT SIZE=2><A HREF=\"link.html#その他のお友達リンク\" TARGET=\"right\">その他のお友達リンク</A></FONT><BR>",
                   "",
                   "</body>",
                   "</html>",
               });
    // Any other layout runs the folders together, with "・" as a separator before all but the first
    // and no <BR>. Here the nested folder shows its full "Tools Web", since no indent tells its
    // parent.
    return start
           + Lines({
               "<FONT SIZE=2><A HREF=\"link.html#TOP\" TARGET=\"right\">TOP</A></FONT>",
               "・<FONT SIZE=2><A HREF=\"link.html#Links\" TARGET=\"right\">Links</A></FONT>",
               "・<FONT SIZE=2><A HREF=\"link.html#Tools\" TARGET=\"right\">Tools</A></FONT>",
               "・<FONT SIZE=2><A HREF=\"link.html#Tools Web\" TARGET=\"right\">Tools Web</A></FONT>",
               "・<FONT SIZE=2><A HREF=\"link.html#その他のお友達リンク\" TARGET=\"right\">その他のお友達リンク</A></FONT>",
               "",
               "</body>",
               "</html>",
           });
}

// Layout 1 sets the index beside the list (COLS), any other value sets it above (ROWS). The frame
// names stay "left" and "right" in both cases, because the index links target "right" whatever the
// layout.
std::string ExpectedFramePage(int layout)
{
    return Lines({
        "<HTML>",
        "<HEAD>",
        kCharsetLine,
        "<TITLE>お気に入り</TITLE>",
        "</HEAD>",
        layout == 1 ? "  <FRAMESET COLS=\"25%,*\">" : "  <FRAMESET ROWS=\"25%,*\">",
        "    <FRAME SRC=\"linkidx.html\" name=\"left\" scrolling=\"auto\">",
        "    <FRAME SRC=\"link.html\" name=\"right\" scrolling=\"auto\">",
        "  </FRAMESET>",
        "  <NOFRAMES>",
        "    <BODY>",
        "    </BODY>",
        "  </NOFRAMES>",
        "</HTML>",
    });
}

} // namespace testing_support
