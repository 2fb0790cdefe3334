#include "pages/Request.h"

#include "platform/Failure.h"
#include "platform/ShiftJis.h"

namespace pages {

bool HasFrames(const Request& request)
{
    return request.layout == 1 || request.layout == 2;
}

PageSettings PageSettingsOf(const Request& request)
{
    PageSettings p;
    p.detail = request.detail;
    p.layout = HasFrames(request) ? request.layout : 0;
    p.listFile = sjis::FromFileName(request.listFile);
    p.indexFile = sjis::FromFileName(request.indexFile);
    p.frameFile = sjis::FromFileName(request.frameFile);
    return p;
}

std::string OutputPath(std::string_view outputFolder, std::string_view fileName)
{
    std::string path = ansi::Trim(outputFolder);
    if (path.empty())
        throw errors::RangeError();
    // A "/" is never part of a longer character, in UTF-8 as in Shift-JIS.
    if (path.back() != '/')
        path += '/';
    return path + ansi::Trim(fileName);
}

std::string ResultPagePath(const Request& request)
{
    return OutputPath(request.outputFolder, HasFrames(request) ? request.frameFile : request.listFile);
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
    request.layout = record.nFORMAT;
    request.detail = record.detail;
    request.fileOrder = record.fileOrder;
    return request;
}

} // namespace pages
