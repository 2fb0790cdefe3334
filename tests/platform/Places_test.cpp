#include "platform/Places.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsRecord.h"
#include "support/Environment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

using testing_support::TempDir;

// HOME and XDG_CONFIG_HOME inside a temporary folder for the time of a test.
class SettingsPlaces : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::chmod(m_dir.path().c_str(), 0777);
        m_env.Set("HOME", m_dir.makeDir("home"));
        m_env.Set("XDG_CONFIG_HOME", m_dir / "cfg");
        m_bin = m_dir.makeDir("bin");
    }
    TempDir m_dir;
    std::string m_bin;
    testing_support::ScopedEnv m_env;
};

TEST_F(SettingsPlaces, AConfigFileThatDoesNotExistYetStartsFromTheOneBesideTheExecutable)
{
    const std::string config = places::ConfigFolder() + "zelk.ini";
    EXPECT_EQ(config, m_dir / "cfg/zelk/zelk.ini");
    // Nothing beside the executable: the config file itself (read as missing).
    EXPECT_EQ(places::SettingsSource(config, m_bin), config);
    const std::string beside = m_dir.writeFile("bin/zelk.ini", "[ITEMS]\r\nLINKFILE=seed.html\r\n");
    EXPECT_EQ(places::SettingsSource(config, m_bin), beside);
    // Once the config file exists, it alone counts.
    m_dir.writeFile("cfg/zelk/zelk.ini", "[ITEMS]\r\n");
    EXPECT_EQ(places::SettingsSource(config, m_bin), config);
    // A file outside the config folder is read as it is.
    EXPECT_EQ(places::SettingsSource(m_dir / "other/zelk.ini", m_bin), m_dir / "other/zelk.ini");
}

TEST_F(SettingsPlaces, TheFirstValuesOfANewConfigFileAreReadFromBesideTheExecutable)
{
    // Through the program's own executable folder, as zelk and zelk-convert read it.
    const std::string name = "zelk-places-test-" + std::to_string(::getpid()) + ".ini";
    const std::string beside = places::ExecutableFolder() + name;
    FILE* f = std::fopen(beside.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("[ITEMS]\r\nLINKFILE=seed.html\r\nFORMAT=2\r\n", f);
    std::fclose(f);
    settings::SettingsRecord record = settings::SettingsRecord::AsCreated();
    record.strINIFILE = places::ConfigFolder() + name;
    const int stored = settings::LoadSettingsRecord(record);
    std::remove(beside.c_str());
    EXPECT_EQ(stored, 2);
    EXPECT_EQ(record.txtLINKFILE, "seed.html");
}

} // namespace
