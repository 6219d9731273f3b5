#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/message_sink.h"
#include "targets/target_codes.h"

// Custom target configuration files (.pcfg): one target block each, an I2C memory block or an
// SPI flash block. Loading checks everything and reports each refusal once through the sink;
// nothing partial is ever returned.
namespace tobrine::targets {

// A 132-byte version 3 I2C memory block with its timing counts derived; versions 1 and 2 are
// converted first.
std::optional<std::vector<std::uint8_t>> loadI2cCustomTarget(TargetCodes expected,
                                                             const std::filesystem::path& path,
                                                             common::MessageSink& sink);

// A 98-byte version 1 SPI flash block, as read.
std::optional<std::vector<std::uint8_t>> loadSpiCustomTarget(TargetCodes expected,
                                                             const std::filesystem::path& path,
                                                             common::MessageSink& sink);

// The same checks and results for a file's bytes already read.
std::optional<std::vector<std::uint8_t>> i2cCustomTargetFromBytes(TargetCodes expected,
                                                                  std::vector<std::uint8_t> bytes,
                                                                  common::MessageSink& sink);
std::optional<std::vector<std::uint8_t>> spiCustomTargetFromBytes(TargetCodes expected,
                                                                  std::vector<std::uint8_t> bytes,
                                                                  common::MessageSink& sink);

// The target block name a loaded file gives its project: the file name without its folder, in
// Windows-1252, at most 29 characters (Add refuses a name it cannot hold before loading).
std::string customTargetName(const std::filesystem::path& path);

// Writes a configuration for the configurator, atomically (an old file survives a failure).
// The block's heads are written here (I2C: version 3, length 132, codes 2/3, parameter head
// version 3, length 96; SPI: version 1, length 98, codes 2/2), the rest is taken as given.
// The block must be 132 (I2C) or 98 (SPI) bytes; on failure error (when given) says why.
bool writeI2cConfigFile(const std::filesystem::path& path, std::span<const std::uint8_t> block,
                        std::string* error = nullptr);
bool writeSpiConfigFile(const std::filesystem::path& path, std::span<const std::uint8_t> block,
                        std::string* error = nullptr);

}  // namespace tobrine::targets
