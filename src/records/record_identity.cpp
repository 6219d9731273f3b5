/*
 * Resolves the station and operator names for records, reading the settings file once per call and
 * falling back, name by name, to the host or login name.
 */
#include "records/record_identity.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "common/settings_store.h"

namespace tobrine::records {

namespace {

constexpr const char* kSettingsGroup = "MarrowpineSuite";

std::string hostName() {
    char name[256] = {};
    // Passing one byte less than the buffer leaves its last zero in place even if a long name is
    // cut short.
    if (::gethostname(name, sizeof name - 1) != 0) return "";
    return name;
}

std::string loginName() {
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_name != nullptr)
        return user->pw_name;
    const char* name = std::getenv("USER");
    return name != nullptr ? name : "";
}

}  // namespace

RecordIdentity recordIdentity(const std::string& station, const std::string& operatorName) {
    common::SettingsStore store;
    store.load(common::SettingsStore::defaultPath());
    // Both fallbacks are computed as arguments before pick runs, even when a name is given.
    const auto pick = [&](const std::string& given, const char* key, std::string fallback) {
        if (!given.empty()) return given;
        if (auto stored = store.text(kSettingsGroup, key); stored && !stored->empty())
            return *stored;
        return fallback;
    };
    return {pick(station, "Station", hostName()), pick(operatorName, "Operator", loginName())};
}

}  // namespace tobrine::records
