/*
 * Turns stored settings into a request and a request into what the page writers need: page
 * settings and output paths. RequestOf converts the record's texts to file-system bytes or UTF-8,
 * and PageSettingsOf later converts the file names to page text. The paths come from one rule,
 * MakeOutputPath, so the listed paths and the written files agree.
 */
#include "pages/Request.h"

#include "platform/Language.h"
#include "platform/ShiftJis.h"

namespace pages {

bool HasFrames(const Request& request)
{
    return HasFrames(request.layout);
}

PageSettings PageSettingsOf(const Request& request)
{
    PageSettings p;
    p.detail = request.detail;
    p.layout = request.layout;
    p.listFile = sjis::FromFileName(request.listFile);
    p.indexFile = sjis::FromFileName(request.indexFile);
    p.frameFile = sjis::FromFileName(request.frameFile);
    return p;
}

errors::Expected<std::string> MakeOutputPath(std::string_view outputFolder, std::string_view fileName)
{
    // Blanks around both parts are dropped and one slash is put between them if needed: "
    // /home/u/out " and "a.html" give "/home/u/out/a.html". The emptiness test follows the trim,
    // so a folder of blanks fails too.
    std::string path = ansi::Trim(outputFolder);
    if (path.empty())
        return errors::Fail(errors::Kind::OutputFolderEmpty);
    // A "/" is never part of a longer character, in UTF-8 as in Shift-JIS.
    if (path.back() != '/')
        path += '/';
    return path + ansi::Trim(fileName);
}

errors::Expected<std::vector<std::string>> PagePaths(const Request& request)
{
    std::vector<std::string> paths;
    if (!request.makePages)
        return paths;
    // The same order as WritePages writes them: list, index, frame. The views point into
    // `request`, which outlives them.
    std::vector<std::string_view> names{request.listFile};
    if (HasFrames(request))
        names.insert(names.end(), {request.indexFile, request.frameFile});
    for (const std::string_view name : names) {
        errors::Expected<std::string> path = MakeOutputPath(request.outputFolder, name);
        if (!path)
            return path.error();
        paths.push_back(std::move(*path));
    }
    return paths;
}

errors::Expected<std::string> ResultPagePath(const Request& request)
{
    // With frames the frame page is the one to open, since it loads the other two.
    return MakeOutputPath(request.outputFolder, HasFrames(request) ? request.frameFile : request.listFile);
}

Request RequestOf(const settings::SettingsRecord& record)
{
    Request request;
    request.sourceKind = SourceKind::FolderOrBookmarkFile;
    request.source = sjis::ToFileName(record.txtOKINI);
    request.outputFolder = sjis::ToFileName(record.txtLINKDIR);
    request.listFile = sjis::ToFileName(record.txtLINKFILE);
    request.indexFile = sjis::ToFileName(record.txtLINKIDXFILE);
    request.frameFile = sjis::ToFileName(record.txtFRAME);
    // The modern flag wins; nFORMAT counts only without it.
    request.layout = record.modernPage ? Layout::Modern : LayoutOfNumber(record.nFORMAT);
    request.title = sjis::ToUtf8(record.pageTitle);
    request.language = i18n::Code(i18n::UserLanguage());
    request.detail = record.detail;
    request.fileOrder = record.fileOrder;
    // Several browsers chosen, while the field still holds the first.
    if (record.browsers.size() > 1 && record.browsers.front().file == record.txtOKINI) {
        request.sourceKind = SourceKind::BookmarkFile;
        for (const settings::SettingsRecord::Browser& browser : record.browsers)
            request.sources.push_back({sjis::ToFileName(browser.file), sjis::ToUtf8(browser.name)});
        request.source = request.sources.front().path;
    }
    return request;
}

} // namespace pages
