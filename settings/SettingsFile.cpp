#include "settings/SettingsFile.h"

#include "platform/FileAttributes.h"
#include "platform/MakeFolders.h"
#include "platform/Places.h"
#include "platform/ProfileFile.h"
#include "platform/ShiftJis.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <string_view>
#include <tuple>
#include <utility>

namespace settings {
namespace {

constexpr std::string_view kSection = "ITEMS";
// Keys that the program added; the original's thirteen keys come first.
constexpr const char* kFileOrderKey = "FILEORDER";
constexpr const char* kFriendLinksKey = "FRIENDLINKS";
// The modern page is chosen under a key of its own, so that FORMAT keeps
// the classic layout the option buttons show.
constexpr const char* kModernKey = "MODERN";
constexpr const char* kTitleKey = "TITLE";
// Several browsers chosen at once: their names and files, a line each, in
// one value (its line breaks written as the detailed settings' are).
constexpr const char* kBrowsersKey = "BROWSERS";

// A lone CR or LF cannot be stored on one line of the file: it is written as
// a line break like CR LF.
AnsiString NormaliseLineBreaks(std::string_view text)
{
    AnsiString out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += "\r\n";
            ++i;
        } else if (c == '\r' || c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

// A single-line value never carries a line break into the file.
AnsiString SingleLine(std::string_view text)
{
    AnsiString out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n')
            out += c;
    return out;
}

} // namespace

AnsiString EncodeLineBreaks(std::string_view text)
{
    return ansi::ReplaceAll(NormaliseLineBreaks(text), "\r\n", "``");
}

AnsiString DecodeLineBreaks(std::string_view text)
{
    return ansi::ReplaceAllChars(text, "``", "\r\n");
}

int ParseFormat(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX)
            value = static_cast<long long>(INT_MAX) + 1; // outside every layout
    }
    value = negative ? -value : value;
    if (value > INT_MAX || value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

bool FolderExists(std::string_view path)
{
    return fileattr::FolderExistsAt(sjis::ToFileName(path));
}

AnsiString DefaultFavoritesLocation()
{
    const AnsiString windows = places::WindowsFolder() + "/Favorites";
    if (FolderExists(windows))
        return windows;
    return places::UserProfile() + "/Favorites";
}

std::string SettingsFileNameFor(const std::string& executablePath)
{
    std::string path = executablePath;
    const std::size_t exe = path.find(".EXE");
    if (exe != std::string::npos)
        path.erase(exe, 4);
    return path + ".ini";
}

std::string ResolveSettingsFile(const std::string& executablePath)
{
    // Every copy of the program, installed anywhere or run from its build,
    // keeps its settings in the user's configuration folder, under the name
    // the executable gives. A file that stands beside the executable (as an
    // older version kept it) gives a new configuration file its first values
    // (places::SettingsSource); the next save goes to the new place.
    const std::string beside = SettingsFileNameFor(executablePath);
    const std::size_t slash = beside.rfind('/');
    return places::ConfigFolder() + (slash == std::string::npos ? beside : beside.substr(slash + 1));
}

std::string ProgramSettingsFile()
{
    return ResolveSettingsFile(places::ExecutableFolder() + "zelk");
}

errors::Error CheckSettingsFile(const std::string& file)
{
    // At most one byte is read; nothing but a regular file is opened.
    const errors::Expected<profile::FileBytes> read = profile::ReadFile(file, 1, profile::Links::Followed);
    if (read)
        return {};
    // What is no regular file cannot be read either.
    return read.error().kind == errors::Kind::ReadFailed ? read.error()
                                                         : errors::Fail(errors::Kind::ReadFailed, 0, file);
}

int LoadSettingsRecord(SettingsRecord& record)
{
    return LoadSettingsRecord(record, sjis::ToFileName(record.strINIFILE));
}

int LoadSettingsRecord(SettingsRecord& record, const std::string& settingsFile)
{
    const std::string file = places::SettingsSource(settingsFile);
    const auto read = [&](std::string_view key, std::string_view def) {
        return profile::GetString(kSection, key, def, file);
    };

    record.detail = DetailedSettings::Defaults();
    record.strFAVORITEDIR = DefaultFavoritesLocation();

    if (AnsiString v = read("FAVORITEDIR", ""); !v.empty())
        record.strFAVORITEDIR = v;
    record.txtOKINI = record.strFAVORITEDIR;

    const int stored = ParseFormat(read("FORMAT", "0"));
    record.nFORMAT = (stored == 1 || stored == 2) ? stored : 0;

    const AnsiString outputDefault = places::DefaultOutputFolder();
    struct EditKey {
        const char* key;
        const char* def;
        AnsiString* edit;
    };
    const EditKey edits[] = {
        {"SAVEDIR", outputDefault.c_str(), &record.txtLINKDIR},
        {"LINKIDXFILE", defaults::kLINKIDXFILE, &record.txtLINKIDXFILE},
        {"LINKFILE", defaults::kLINKFILE, &record.txtLINKFILE},
        {"FRAME", defaults::kFRAME, &record.txtFRAME},
    };
    for (const EditKey& e : edits)
        if (AnsiString v = read(e.key, e.def); !v.empty())
            *e.edit = v;

    DetailedSettings& d = record.detail;
    for (auto [key, field] : {std::pair{"MFORMAT", &d.strMFORMAT},
                              std::pair{"IMFORMAT", &d.strIMFORMAT},
                              std::pair{"LFORMAT", &d.strLFORMAT}})
        if (AnsiString v = read(key, ""); !v.empty())
            *field = DecodeLineBreaks(v);
    for (auto [key, def, field] : {std::tuple{"TARGET", defaults::kTARGET, &d.strTARGET},
                                   std::tuple{"FRAME1", defaults::kFRAME1, &d.strFRAME1},
                                   std::tuple{"FRAME2", defaults::kFRAME2, &d.strFRAME2}})
        if (AnsiString v = read(key, def); !v.empty())
            *field = v;
    if (AnsiString v = read("STYLE", ""); !v.empty())
        d.strSTYLE = DecodeLineBreaks(v);
    // The keys added later: "1" or "0"; anything else leaves the default.
    record.pageTitle = read(kTitleKey, "");
    record.browsers.clear();
    const AnsiString browsers = DecodeLineBreaks(read(kBrowsersKey, ""));
    std::vector<AnsiString> lines;
    for (std::size_t start = 0; start < browsers.size();) {
        const std::size_t end = std::min(browsers.find("\r\n", start), browsers.size());
        lines.push_back(browsers.substr(start, end - start));
        start = end + 2;
    }
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2)
        record.browsers.push_back({lines[i], lines[i + 1]});
    for (auto [key, field] : {std::pair{kFileOrderKey, &record.fileOrder}, std::pair{kFriendLinksKey, &d.friendLinks},
                              std::pair{kModernKey, &record.modernPage}})
        if (const AnsiString v = read(key, ""); v == "0" || v == "1")
            *field = v == "1";
    return stored;
}

errors::Error SaveSettingsRecord(const SettingsRecord& record)
{
    const DetailedSettings& d = record.detail;
    std::vector<std::pair<AnsiString, AnsiString>> keys = {
        {"FAVORITEDIR", SingleLine(record.txtOKINI)},
        {"FORMAT", std::to_string(record.nFORMAT)},
        {"SAVEDIR", SingleLine(record.txtLINKDIR)},
        {"LINKIDXFILE", SingleLine(record.txtLINKIDXFILE)},
        {"LINKFILE", SingleLine(record.txtLINKFILE)},
        {"FRAME", SingleLine(record.txtFRAME)},
        {"MFORMAT", EncodeLineBreaks(d.strMFORMAT)},
        {"IMFORMAT", EncodeLineBreaks(d.strIMFORMAT)},
        {"LFORMAT", EncodeLineBreaks(d.strLFORMAT)},
        {"TARGET", SingleLine(d.strTARGET)},
        {"FRAME1", SingleLine(d.strFRAME1)},
        {"FRAME2", SingleLine(d.strFRAME2)},
        {"STYLE", EncodeLineBreaks(d.strSTYLE)},
    };
    const std::string file = sjis::ToFileName(record.strINIFILE);
    // An added key is written when it differs from its default or is in
    // the file already, so that a file of default settings keeps the
    // original's thirteen keys alone.
    const auto added = [&](const char* key, bool value, bool byDefault) {
        if (value != byDefault || !profile::GetString(kSection, key, "", file).empty())
            keys.emplace_back(key, value ? "1" : "0");
    };
    added(kFileOrderKey, record.fileOrder, false);
    added(kFriendLinksKey, d.friendLinks, true);
    added(kModernKey, record.modernPage, false);
    if (!record.pageTitle.empty() || !profile::GetString(kSection, kTitleKey, "", file).empty())
        keys.emplace_back(kTitleKey, SingleLine(record.pageTitle));
    if (!record.browsers.empty() || !profile::GetString(kSection, kBrowsersKey, "", file).empty()) {
        AnsiString browsers;
        for (const SettingsRecord::Browser& browser : record.browsers)
            browsers += (browsers.empty() ? "" : "\r\n") + SingleLine(browser.name) + "\r\n" + SingleLine(browser.file);
        keys.emplace_back(kBrowsersKey, EncodeLineBreaks(browsers));
    }
    if (file.rfind(places::ConfigFolder(), 0) == 0)
        folders::MakeFolders(places::ConfigFolder());
    return profile::WriteStrings(kSection, keys, file);
}

} // namespace settings
