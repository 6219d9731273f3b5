/*
 * Builds the four setting words from a settings store, starting from the defaults, and loads that
 * store from a path, warning through the sink when it cannot be read.
 */
#include "session/settings.h"

#include "common/format.h"
#include "common/translate.h"

namespace tobrine::session {

namespace {

constexpr const char* kAccessWarning =
    TOBRINE_TRANSLATE_NOOP("Settings", "WARNING: Failed to access registry");

}  // namespace

Settings settingsFromStore(const common::SettingsStore& store, common::MessageSink& sink) {
    Settings settings;
    const auto group = common::kSettingsGroup;
    // A missing key keeps its default, so a store holding only Baud changes only baud.
    settings.verbose = store.number(group, "Verbose").value_or(settings.verbose);
    settings.debug = store.number(group, "Debug").value_or(settings.debug);
    settings.simulate = store.number(group, "Simulate").value_or(settings.simulate);
    settings.baud = store.number(group, "Baud").value_or(settings.baud);
    // Any nonzero value sets its bit above the verbosity level: verbose 2 with tempfile 1 gives
    // 0x10002.
    if (store.number(group, "tempfile").value_or(0) != 0) settings.verbose |= kVerboseTempFileBit;
    if (store.number(group, "customcfg").value_or(0) != 0) settings.verbose |= kVerboseCustomCfgBit;
    if (settings.baud == 0) {
        sink.warning(common::translatePattern(
                         "Settings", "The stored baud rate 0 is not usable; %u is used instead.")
                         .fill(kDefaultBaud));
        settings.baud = kDefaultBaud;
    }
    return settings;
}

Settings loadSettings(const std::filesystem::path& path, common::MessageSink& sink) {
    common::SettingsStore store;
    return loadSettings(store, path, sink);
}

Settings loadSettings(common::SettingsStore& store, const std::filesystem::path& path,
                      common::MessageSink& sink) {
    // An empty path warns like an unreadable file; a missing file holds no values, so the defaults
    // come back.
    if (path.empty() || store.load(path) == common::SettingsStore::LoadResult::Unreadable) {
        sink.warning(common::translate("Settings", kAccessWarning));
        return Settings{};
    }
    return settingsFromStore(store, sink);
}

Settings loadSettings(common::MessageSink& sink) {
    return loadSettings(common::SettingsStore::defaultPath(), sink);
}

}  // namespace tobrine::session
