/*
 * Checks SettingsStore. It parses grouped name=value text whose values are typed: dword: hex,
 * plain decimal, quoted text with backslash escapes, or hex: byte lists. Names match ignoring
 * case. Each typed getter gives nullopt for a missing name, another type, bad digits or a value
 * that does not fit. Setters replace a value in place or append it, to a new group if needed,
 * while toText keeps lines it never parsed. The tests also cover load and save, and defaultPath
 * chosen from the environment.
 */
#include "common/settings_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace tobrine::common {
namespace {

namespace fs = std::filesystem;

TEST(SettingsStore, ReadsEachTypeAndTreatsAnotherTypeAsMissing) {
    const auto store = SettingsStore::parse(
        "; hand-written\n"
        "[MarrowpineSuite]\n"
        "Baud = dword:0007A120\n"
        "Debug=8\n"
        "Name=\"a \\\"b\\\" \\\\ c\"\n"
        "Mask=hex:ff,00,7f\n"
        "Broken=dword:xyz\n"
        "Huge=4294967296\n");
    // dword: values are hex: 0x7A120 = 500000.
    EXPECT_EQ(store.number(kSettingsGroup, "Baud"), 500000u);
    EXPECT_EQ(store.number(kSettingsGroup, "debug"), 8u);  // names ignore case
    EXPECT_EQ(store.text(kSettingsGroup, "Name"), "a \"b\" \\ c");
    EXPECT_EQ(store.binary(kSettingsGroup, "Mask"), (std::vector<std::uint8_t>{0xFF, 0, 0x7F}));

    EXPECT_EQ(store.number(kSettingsGroup, "Name"), std::nullopt);
    EXPECT_EQ(store.text(kSettingsGroup, "Baud"), std::nullopt);
    EXPECT_EQ(store.binary(kSettingsGroup, "Baud"), std::nullopt);
    EXPECT_EQ(store.number(kSettingsGroup, "Broken"), std::nullopt);
    // 4294967296 is one more than 0xFFFFFFFF, so the number does not fit and is refused.
    EXPECT_EQ(store.number(kSettingsGroup, "Huge"), std::nullopt);
    EXPECT_EQ(store.number(kSettingsGroup, "Absent"), std::nullopt);
    // A name is looked up in its own group only.
    EXPECT_EQ(store.number(kSpiTargetGroup, "Baud"), std::nullopt);
}

TEST(SettingsStore, WritesValuesBackAndKeepsWhatItDoesNotUnderstand) {
    auto store = SettingsStore::parse(
        "; keep me\n[MarrowpineSuite]\nOdd=dword:nothex\nBaud=dword:00000001\nVerbose = 2\n\n");
    // 9600 is written back as dword:00002580, since 0x2580 = 9600.
    store.setNumber(kSettingsGroup, "BAUD", 9600);  // replaces in place, keeps the stored name
    // The SPI target group does not exist yet, so it is appended at the end of the text with these
    // values.
    store.setText(kSpiTargetGroup, "01_Name", "Unknown");
    store.setBinary(kSpiTargetGroup, "22_SE_BIT_MASK", {0xAB, 0x01});
    // This Odd is in another group, so the unparsable Odd above keeps its text.
    store.setNumber(kSpiTargetGroup, "Odd", 0);
    EXPECT_EQ(store.toText(),
              // A value nobody set keeps its spelling, a set one is written in its type's.
              "; keep me\n[MarrowpineSuite]\nOdd=dword:nothex\nBaud=dword:00002580\nVerbose = 2\n\n"
              "[MarrowpineSuite/FLASH_SPI]\n01_Name=\"Unknown\"\n22_SE_BIT_MASK=hex:ab,01\n"
              "Odd=dword:00000000\n");
    const auto again = SettingsStore::parse(store.toText());
    EXPECT_EQ(again.number(kSettingsGroup, "Baud"), 9600u);
    EXPECT_EQ(again.text(kSpiTargetGroup, "01_Name"), "Unknown");
    EXPECT_EQ(again.binary(kSpiTargetGroup, "22_SE_BIT_MASK"),
              (std::vector<std::uint8_t>{0xAB, 0x01}));
}

TEST(SettingsStore, LoadTellsMissingFromUnreadableAndSaveCreatesTheFolder) {
    const fs::path dir = fs::temp_directory_path() / "tobrine_settings_store_test";
    fs::remove_all(dir);
    SettingsStore store;
    // A missing file and one that cannot be read give different results.
    EXPECT_EQ(store.load(dir / "none.conf"), SettingsStore::LoadResult::NoFile);
    fs::create_directories(dir / "a-folder.conf");
    EXPECT_EQ(store.load(dir / "a-folder.conf"), SettingsStore::LoadResult::Unreadable);

    store.setNumber(kSettingsGroup, "Simulate", 1);
    const fs::path file = dir / "sub" / "s.conf";
    // The sub folder does not exist yet; save has to create it.
    ASSERT_TRUE(store.save(file));
    SettingsStore loaded;
    ASSERT_EQ(loaded.load(file), SettingsStore::LoadResult::Loaded);
    EXPECT_EQ(loaded.number(kSettingsGroup, "Simulate"), 1u);
    fs::remove_all(dir);
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
  public:
    // The old value is copied before setenv, since setenv may invalidate the string getenv
    // returned. A null value unsets the variable.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // Restores the old value, or unsets a variable that had none.
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

  private:
    // Not owned: the name must outlive the object.
    const char* name_;
    std::optional<std::string> old_;
};

// Precedence: the explicit path variable, then XDG_CONFIG_HOME, then HOME/.config. The ScopedEnv
// objects restore the environment in reverse order when the test ends.
TEST(SettingsStore, PathComesFromTheEnvironment) {
    ScopedEnv home("HOME", "/home/u");
    // XDG_CONFIG_HOME is unset, so the HOME fallback is the one reached first.
    ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    {
        ScopedEnv explicitPath(kSettingsPathVariable, "/x/y.conf");
        EXPECT_EQ(SettingsStore::defaultPath(), fs::path("/x/y.conf"));
    }
    ScopedEnv noExplicitPath(kSettingsPathVariable, nullptr);
    EXPECT_EQ(SettingsStore::defaultPath(),
              fs::path("/home/u/.config/Tarvelon/MarrowpineSuite.conf"));
    ScopedEnv xdg("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(SettingsStore::defaultPath(), fs::path("/cfg/Tarvelon/MarrowpineSuite.conf"));
}

}  // namespace
}  // namespace tobrine::common
