#include "viewing/ResultPages.h"

#include "pages/PageFiles.h"
#include "platform/Places.h"
#include "platform/ShiftJis.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace viewing {
namespace {

constexpr const char* kHelpFile = "zelkman.html";

bool IsRegularFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string WithSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// The installation prefix's data folder for an executable in <prefix>/bin/.
std::string DataFolder(const std::string& executableFolder)
{
    const std::string subdir = ZELK_DATA_SUBDIR;
    if (!subdir.empty() && subdir.front() == '/')
        return WithSlash(subdir);
    std::string folder = WithSlash(executableFolder);
    // Drop the executable's own folder: "<prefix>/bin/" becomes "<prefix>/".
    if (folder.size() > 1) {
        const std::size_t slash = folder.rfind('/', folder.size() - 2);
        folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
    }
    return folder.empty() ? std::string() : WithSlash(folder + subdir);
}

} // namespace

const AnsiString& BrowserPageName(const settings::SettingsRecord& s)
{
    return s.nFORMAT == 1 || s.nFORMAT == 2 ? s.txtFRAME : s.txtLINKFILE;
}

AnsiString BrowserPagePath(const settings::SettingsRecord& s)
{
    return pages::MakeOutputPath(s.txtLINKDIR, BrowserPageName(s));
}

AnsiString NotepadPagePath(const settings::SettingsRecord& s, std::string_view fileNameEdit)
{
    return pages::MakeOutputPath(s.txtLINKDIR, fileNameEdit);
}

launcher::Result OpenInBrowser(const AnsiString& path)
{
    return launcher::OpenFile(sjis::ToFileName(path));
}

launcher::Result OpenInNotepad(const AnsiString& path)
{
    return launcher::Edit(sjis::ToFileName(path));
}

std::string FindHelpPage(const std::string& currentFolder, const std::string& executableFolder)
{
    std::vector<std::string> candidates;
    if (!currentFolder.empty())
        candidates.push_back(WithSlash(currentFolder) + kHelpFile);
    if (!executableFolder.empty()) {
        candidates.push_back(WithSlash(executableFolder) + kHelpFile);
        if (const std::string data = DataFolder(executableFolder); !data.empty())
            candidates.push_back(data + kHelpFile);
    }
    for (const std::string& candidate : candidates)
        if (IsRegularFile(candidate))
            return candidate;
    return kHelpFile;
}

std::string HelpPagePath()
{
    std::string current;
    if (char* cwd = ::getcwd(nullptr, 0)) {
        current = cwd;
        ::free(cwd);
    }
    return FindHelpPage(current, places::ExecutableFolder());
}

launcher::Result OpenHelp()
{
    return launcher::OpenFile(HelpPagePath());
}

} // namespace viewing
