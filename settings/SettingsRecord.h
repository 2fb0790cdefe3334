// The settings record: the seven detailed settings, the layout number, the
// Favorites folder and the settings file's path, and the five values that the
// main window's edits hold. Defaults byte for byte as the program writes them.
#pragma once

#include "platform/AnsiString.h"

#include <vector>

namespace settings {

// The default texts of the seven detailed settings and the five edits.
namespace defaults {
extern const char* const kIMFORMAT;
extern const char* const kMFORMAT;
extern const char* const kLFORMAT;
extern const char* const kTARGET;
extern const char* const kFRAME1;
extern const char* const kFRAME2;
extern const char* const kLINKIDXFILE;
extern const char* const kLINKFILE;
extern const char* const kFRAME;
// The default style block, built from its seven pieces (218 bytes).
AnsiString StyleBlock();
} // namespace defaults

// The seven detailed settings, in their order of declaration.
struct DetailedSettings {
    AnsiString strIMFORMAT;
    AnsiString strMFORMAT;
    AnsiString strLFORMAT;
    AnsiString strTARGET;
    AnsiString strFRAME1;
    AnsiString strFRAME2;
    AnsiString strSTYLE;
    // Whether the link list page ends with the friend-link section (kept
    // by default); a later addition, with a key of its own.
    bool friendLinks = true;

    // Every setting at its default.
    static DetailedSettings Defaults();
    bool operator==(const DetailedSettings&) const = default;
};

// Everything a conversion run and the settings file deal with.
struct SettingsRecord {
    DetailedSettings detail;
    int nFORMAT = 0;
    AnsiString strFAVORITEDIR;
    AnsiString strINIFILE;
    // The texts of the main window's edits.
    AnsiString txtOKINI = "txtOKINI";
    AnsiString txtLINKDIR;
    AnsiString txtLINKIDXFILE = defaults::kLINKIDXFILE;
    AnsiString txtLINKFILE = defaults::kLINKFILE;
    AnsiString txtFRAME = defaults::kFRAME;
    // A bookmark file's links in the order of the file rather than the
    // list's (the window's command; a later addition with a key of its own).
    bool fileOrder = false;
    // The modern page instead of the layout of nFORMAT, and its title
    // (empty: the source's name); later additions with keys of their own.
    bool modernPage = false;
    AnsiString pageTitle;
    // Several browsers' bookmarks in one run (the browser submenu's
    // choice), in the order chosen: each read into a first-level folder of
    // its name. It counts while the Favorites field holds the first one's
    // file; empty: the field's source alone. A later addition with a key of
    // its own.
    struct Browser {
        AnsiString name; // as the submenu shows the browser
        AnsiString file; // its bookmark file, as the field would hold it
        bool operator==(const Browser&) const = default;
    };
    std::vector<Browser> browsers;

    // The record as the main window is created: the output folder edit holds
    // the default output folder, the detailed settings are empty.
    static SettingsRecord AsCreated();
    bool operator==(const SettingsRecord&) const = default;
};

} // namespace settings
