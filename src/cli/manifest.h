#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// A pack manifest: the projects of a project file, in order, as TOML:
//
//   [[project]]
//   description = "boot loader"
//   family = "TI MCU"          # a code or a label
//   interface = "SBW"
//   data = "firmware.a43"      # relative to the manifest
//   part = "MSP430F2274"
//   verify = true
//
// Parsing checks keys and value types only; what the values mean is checked when the project
// is built, and every error names the manifest line and the key.
namespace tobrine::cli {

using ManifestValue = std::variant<bool, std::int64_t, std::string>;

struct ManifestEntry {
    ManifestValue value;
    int line = 0;
};

struct ManifestProject {
    int line = 0;  // the [[project]] header
    std::map<std::string, ManifestEntry> entries;

    const ManifestEntry* find(const std::string& key) const;
};

struct Manifest {
    std::filesystem::path folder;  // paths in the manifest are relative to it
    std::vector<ManifestProject> projects;
};

struct ManifestError {
    std::string message;  // "FILE:LINE: key 'x': what is wrong"
};

std::variant<Manifest, ManifestError> loadManifest(const std::filesystem::path& path);
std::variant<Manifest, ManifestError> parseManifest(std::string_view text,
                                                    const std::filesystem::path& path);

// "FILE:LINE: key 'KEY': WHAT", the form every manifest error takes.
std::string manifestError(const std::filesystem::path& path, int line, std::string_view key,
                          std::string_view what);

}  // namespace tobrine::cli
