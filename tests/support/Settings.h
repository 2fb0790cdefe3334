// The settings record that most tests start from: the default detailed
// settings, the usual page names, a layout and an output folder.
#pragma once

#include "platform/ShiftJis.h"
#include "settings/SettingsRecord.h"

#include <string>

namespace testing_support {

inline settings::SettingsRecord DefaultSettings(int layout = 0, const std::string& outputFolder = "/")
{
    settings::SettingsRecord s;
    s.detail = settings::DetailedSettings::Defaults();
    s.nFORMAT = layout;
    s.txtLINKDIR = sjis::FromFileName(outputFolder);
    s.txtLINKFILE = "link.html";
    s.txtLINKIDXFILE = "linkidx.html";
    s.txtFRAME = "frame.html";
    return s;
}

} // namespace testing_support
