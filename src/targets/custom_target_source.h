#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/message_sink.h"
#include "targets/target_codes.h"

// Where the FLASH family's I2C and SPI blocks come from when they are not built in: a custom
// configuration file, or the stored SPI target. Each method shows its own messages and gives
// nothing on failure.
namespace tobrine::targets {

struct LoadedCustomTarget {
    std::vector<std::uint8_t> block;
    std::string name;  // the file's name without its folder
};

class CustomTargetSource {
  public:
    virtual ~CustomTargetSource() = default;

    // The 132-byte I2C memory block from a configuration file, checked against `codes`.
    virtual std::optional<LoadedCustomTarget> loadI2cFile(TargetCodes codes,
                                                          const std::string& path,
                                                          common::MessageSink& sink) = 0;
    // The 98-byte SPI flash block from a configuration file, checked against `codes`.
    virtual std::optional<LoadedCustomTarget> loadSpiFile(TargetCodes codes,
                                                          const std::string& path,
                                                          common::MessageSink& sink) = 0;
    // The 98-byte SPI flash block from the stored SPI target values.
    virtual std::optional<std::vector<std::uint8_t>> loadStoredSpiTarget(
        TargetCodes codes, common::MessageSink& sink) = 0;
};

}  // namespace tobrine::targets
