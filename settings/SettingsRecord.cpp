/*
 * Holds the default texts and builds the two starting states of the settings. Defaults() fills
 * every detailed text, while AsCreated() leaves them empty, and LoadSettingsRecord puts the
 * defaults in before it reads the file.
 */
#include "settings/SettingsRecord.h"

#include "platform/Places.h"

namespace settings {
namespace defaults {

const char* const kIMFORMAT = "<FONT SIZE=2>[@]</FONT>";
const char* const kMFORMAT = "<HR><B><FONT COLOR=\"#000000\">[@]</FONT></B>";
const char* const kLFORMAT =
    "<A HREF=\"[@URL]\" TARGET=\"[@TARGET]\">[@TITLE]</A><BR><FONT SIZE=2>[@URL]</FONT>";
const char* const kTARGET = "_blank";
const char* const kFRAME1 = "left";
const char* const kFRAME2 = "right";
const char* const kLINKIDXFILE = "linkidx.html";
const char* const kLINKFILE = "link.html";
const char* const kFRAME = "frame.html";

AnsiString StyleBlock()
{
    AnsiString style;
    style += "<STYLE TYPE=\"text/css\">\r\n";
    style += "<!--\r\n";
    style += "A:link    { color: #FF0080;text-decoration: underline; }\r\n";
    style += "A:visited { color: #0000FF;text-decoration: underline; }\r\n";
    style += "A:hover   { color: #FF88FF;text-decoration: underline; }\r\n";
    style += "-->\r\n";
    // The last piece has no CR LF: 25 + 6 + 3 * 58 + 5 + 8 = 218 bytes.
    style += "</STYLE>";
    return style;
}

} // namespace defaults

DetailedSettings DetailedSettings::Defaults()
{
    // `friendLinks` is not set below; it keeps true from its member initialiser.
    DetailedSettings d;
    d.strIMFORMAT = defaults::kIMFORMAT;
    d.strMFORMAT = defaults::kMFORMAT;
    d.strLFORMAT = defaults::kLFORMAT;
    d.strTARGET = defaults::kTARGET;
    d.strFRAME1 = defaults::kFRAME1;
    d.strFRAME2 = defaults::kFRAME2;
    d.strSTYLE = defaults::StyleBlock();
    return d;
}

SettingsRecord SettingsRecord::AsCreated()
{
    SettingsRecord record;
    // The other edits have their texts from member initialisers. Loading keeps an edit's text when
    // its key reads empty.
    record.txtLINKDIR = places::DefaultOutputFolder();
    return record;
}

} // namespace settings
