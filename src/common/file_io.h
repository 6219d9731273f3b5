#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tobrine::common {

// The whole file, or nothing when it cannot be opened or read.
std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path& path);

// Writes the bytes to a temporary file beside the target and renames it into place, so an
// existing file is never left half-written. On failure returns false and fills error (when
// given) with the reason; the old file is untouched.
bool writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         std::string* error = nullptr);

}  // namespace tobrine::common
