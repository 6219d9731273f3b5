#pragma once

#include <cstdint>
#include <filesystem>

#include "common/message_sink.h"
#include "common/settings_store.h"

// The main program's settings: four 32-bit words read once at start-up.
namespace tobrine::session {

inline constexpr std::uint32_t kDefaultBaud = 500000;

// Bits of the verbosity word beyond its value 1 or 2.
inline constexpr std::uint32_t kVerboseTempFileBit = 0x10000;   // from "tempfile"
inline constexpr std::uint32_t kVerboseCustomCfgBit = 0x20000;  // from "customcfg"

// Bits of the "Debug" word.
inline constexpr std::uint32_t kDebugConsole = 0x01;        // "Clear &All" becomes "&Debug"
inline constexpr std::uint32_t kDebugRepeatUpdate = 0x02;   // run a finished Update again
inline constexpr std::uint32_t kDebugParallelPorts = 0x04;  // list COM1..COM3 on the LPT link
inline constexpr std::uint32_t kDebugAcceptEa60 = 0x08;     // discovery also takes product EA60
inline constexpr std::uint32_t kDebugWriteTbin = 0x10;      // also write the image as .tbin

inline constexpr std::uint32_t kSimulateBit = 0x01;

struct Settings {
    std::uint32_t verbose = 0;
    std::uint32_t debug = 0;
    std::uint32_t simulate = 0;
    std::uint32_t baud = kDefaultBaud;

    bool operator==(const Settings&) const = default;
};

// The defaults overwritten by the values the store holds; a missing value (or one of another
// type) leaves its default. A stored baud rate of 0 would make the link divide by zero, so it
// is replaced by 500000 with a warning.
Settings settingsFromStore(const common::SettingsStore& store, common::MessageSink& sink);

// Reads the settings file; no file means the defaults, an unreadable one the defaults and
// "WARNING: Failed to access registry".
Settings loadSettings(const std::filesystem::path& path, common::MessageSink& sink);
// The same, keeping what was read in `store` for the parts that read more of the file.
Settings loadSettings(common::SettingsStore& store, const std::filesystem::path& path,
                      common::MessageSink& sink);
// The same from SettingsStore::defaultPath().
Settings loadSettings(common::MessageSink& sink);

}  // namespace tobrine::session
