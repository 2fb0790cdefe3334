#include "settings/SettingsFile.h"

#include <gtest/gtest.h>

TEST(SettingsFileName, RemovesFirstUpperCaseExeOnly)
{
    EXPECT_EQ(settings::SettingsFileNameFor("/opt/Tools/ZELK.EXE"), "/opt/Tools/ZELK.ini");
    EXPECT_EQ(settings::SettingsFileNameFor("/opt/Tools/zelk.exe"), "/opt/Tools/zelk.exe.ini");
    EXPECT_EQ(settings::SettingsFileNameFor("/opt/Tools/Zelk.Exe"), "/opt/Tools/Zelk.Exe.ini");
    EXPECT_EQ(settings::SettingsFileNameFor("/usr/bin/zelk"), "/usr/bin/zelk.ini");
}
