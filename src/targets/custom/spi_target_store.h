#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "common/message_sink.h"
#include "targets/target_codes.h"

// The SPI flash target kept in the settings file, group MarrowpineSuite/FLASH_SPI: 22 typed
// values, one per field of the SPI flash block. The first use leaves a complete, editable set
// behind; values already there are never rewritten.
namespace tobrine::targets {

// A 98-byte SPI flash block (header version 1, the given codes) filled from the stored values.
// Missing values are created from the block's defaults and saved. An unreadable settings file
// gives "WARNING: Failed to access registry" and nothing; a failed save gives the same warning
// but the block still comes back.
std::optional<std::vector<std::uint8_t>> loadStoredSpiTarget(
    TargetCodes codes, const std::filesystem::path& settingsPath, common::MessageSink& sink);

}  // namespace tobrine::targets
