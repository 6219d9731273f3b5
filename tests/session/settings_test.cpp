/*
 * Tests how four values are read from the [MarrowpineSuite] group of a settings file, the last of
 * them the baud rate. Defaults are 0, 0, 0 and 500000. Tempfile and customcfg are folded into bits
 * 16 and 17 of the first value. Values of the wrong type count as absent. Problems are reported as
 * messages on a RecordingSink.
 */
#include "session/settings.h"
#include "recording_sink.h"

#include <gtest/gtest.h>

namespace tobrine::session {
namespace {

using common::SettingsStore;
using tobrine::testing::RecordingSink;

TEST(Settings, NoFileGivesTheDefaultsSilently) {
    RecordingSink sink;
    const Settings s = loadSettings("/nonexistent/tobrine/settings.conf", sink);
    EXPECT_EQ(s, (Settings{0, 0, 0, 500000}));
    EXPECT_TRUE(sink.messages.empty());
}

// Reading a folder fails, which gives exactly one warning. Comparing with Settings{} also shows
// that the default members equal {0, 0, 0, 500000}.
TEST(Settings, UnreadableFileWarnsOnceAndGivesTheDefaults) {
    RecordingSink sink;
    const Settings s = loadSettings("/", sink);  // a folder, not a file
    EXPECT_EQ(s, Settings{});
    EXPECT_EQ(sink.texts(), std::vector<std::string>{"WARNING: Failed to access registry"});
}

TEST(Settings, StoredValuesAndTheirBits) {
    struct Case {
        const char* name;
        const char* file;
        Settings expected;
    } cases[] = {
        {"plain values",
         "Verbose=2\nDebug=dword:0000001f\nSimulate=1\nBaud=115200\n",
         {2, 0x1F, 1, 115200}},
        {"tempfile sets bit 16", "Verbose=1\ntempfile=5\n", {0x10001, 0, 0, 500000}},
        {"customcfg sets bit 17", "customcfg=1\ntempfile=0\n", {0x20000, 0, 0, 500000}},
        {"wrong type is missing", "Verbose=\"1\"\nBaud=hex:01,02,03,04\n", {0, 0, 0, 500000}},
        {"other groups ignored", "[MarrowpineSuite/FLASH_SPI]\nVerbose=1\n", {0, 0, 0, 500000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSink sink;
        // Cases with no group header are placed in the [MarrowpineSuite] group; the one that has a
        // header shows that values in other groups are ignored.
        const std::string text = std::string(c.file).starts_with("[")
                                     ? c.file
                                     : "[MarrowpineSuite]\n" + std::string(c.file);
        EXPECT_EQ(settingsFromStore(SettingsStore::parse(text), sink), c.expected);
        EXPECT_TRUE(sink.messages.empty());
    }
}

// Unlike a missing value, a zero baud is reported with a warning before the default 500000 is
// used.
TEST(Settings, ZeroBaudIsReplacedWithAWarning) {
    RecordingSink sink;
    const Settings s = settingsFromStore(SettingsStore::parse("[MarrowpineSuite]\nBaud=0\n"), sink);
    EXPECT_EQ(s.baud, 500000u);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].kind, common::MessageKind::Warning);
}

}  // namespace
}  // namespace tobrine::session
