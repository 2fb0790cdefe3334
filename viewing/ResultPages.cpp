/*
 * Works out which result page or help page to show and passes its path to the launcher. Page paths
 * come from the settings through pages::MakeOutputPath, which reports an empty folder as an error,
 * and are Shift-JIS until the Open functions convert them. The help page is the first regular file
 * in a list of candidates, ordered by language and then by place.
 */
#include "viewing/ResultPages.h"

#include "pages/Layout.h"
#include "pages/Request.h"
#include "platform/FileKind.h"
#include "platform/Places.h"
#include "platform/ShiftJis.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace viewing {
namespace {

using files::IsRegularFile;

// An empty folder stays empty; a slash added to it would turn it into the root folder.
std::string WithSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

} // namespace

// The modern page goes into the list page's file whatever the layout number says. The result
// refers into `s`, so it must not outlive it.
const AnsiString& BrowserPageName(const settings::SettingsRecord& s)
{
    return !s.modernPage && pages::HasFrames(pages::LayoutOfNumber(s.nFORMAT)) ? s.txtFRAME : s.txtLINKFILE;
}

errors::Expected<AnsiString> BrowserPagePath(const settings::SettingsRecord& s)
{
    return pages::MakeOutputPath(s.txtLINKDIR, BrowserPageName(s));
}

errors::Expected<AnsiString> NotepadPagePath(const settings::SettingsRecord& s, std::string_view fileNameEdit)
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

const char* HelpPageName(i18n::Language language)
{
    return language == i18n::Language::Japanese ? "zelkman.html" : "zelkman_en.html";
}

std::string FindHelpPage(const std::string& currentFolder, const std::string& executableFolder,
                         i18n::Language language)
{
    // The page in the user's language wherever it is, before the Japanese
    // one (the original's, which a current folder may hold) in its places.
    std::vector<i18n::Language> languages{language};
    if (language != i18n::Language::Japanese)
        languages.push_back(i18n::Language::Japanese);
    // For English this gives up to six paths: current folder, program's folder and data folder
    // with the English name, then the same three with the Japanese one.
    std::vector<std::string> candidates;
    for (const i18n::Language each : languages) {
        const std::string name = HelpPageName(each);
        if (!currentFolder.empty())
            candidates.push_back(WithSlash(currentFolder) + name);
        if (!executableFolder.empty()) {
            candidates.push_back(WithSlash(executableFolder) + name);
            // The name is added without WithSlash, so DataFolder has to return a folder that ends
            // in a slash, or nothing.
            if (const std::string data = places::DataFolder(executableFolder); !data.empty())
                candidates.push_back(data + name);
        }
    }
    for (const std::string& candidate : candidates)
        if (IsRegularFile(candidate))
            return candidate;
    // Nothing was found: a bare name, so a caller always gets a path but not always an existing
    // file.
    return HelpPageName(i18n::Language::Japanese);
}

std::string HelpPagePath()
{
    std::string current;
    // With a null buffer getcwd allocates the string, which has to be freed. If it fails,
    // `current` stays empty and FindHelpPage skips that place.
    if (char* cwd = ::getcwd(nullptr, 0)) {
        current = cwd;
        ::free(cwd);
    }
    return FindHelpPage(current, places::ExecutableFolder(), i18n::UserLanguage());
}

launcher::Result OpenHelp()
{
    return launcher::OpenFile(HelpPagePath());
}

} // namespace viewing
