#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/message_sink.h"
#include "config_tool/parameters.h"

// One configuration being edited: the working copy of the parameters and the record they live
// in. Bytes the parameters do not cover (the timing counts, the second write cycle byte) are
// kept as the file had them.
namespace tobrine::config_tool {

struct Configuration {
    ConfigInterface interface = ConfigInterface::I2c;
    std::vector<Parameter> parameters;
    std::vector<std::uint8_t> record;  // recordSize(interface) bytes

    // The record with every parameter written into it and its heads filled in.
    std::vector<std::uint8_t> recordBytes() const;
    std::uint16_t headerVersion() const;
};

// A new configuration from the interface's default table.
Configuration newConfiguration(ConfigInterface interface);

struct OpenedConfiguration {
    Configuration configuration;
    std::size_t fileSize = 0;  // the file's own length (older I2C versions are converted)
};

// Reads a .pcfg file with the configurator's own checks and messages; older I2C versions are
// converted to version 3 as the main program converts them.
std::optional<OpenedConfiguration> readConfiguration(ConfigInterface interface,
                                                     const std::filesystem::path& path,
                                                     common::MessageSink& sink);
std::optional<OpenedConfiguration> configurationFromBytes(ConfigInterface interface,
                                                          std::vector<std::uint8_t> file,
                                                          common::MessageSink& sink);

// The interface a configuration file says it was made for (FLASH over I2C or SPI); nothing when
// the file cannot be read or is not such a file.
std::optional<ConfigInterface> configurationInterfaceOf(const std::filesystem::path& path);

// Writes the configuration atomically; the number of bytes written, or nothing (error says why).
std::optional<std::size_t> writeConfiguration(const Configuration& configuration,
                                              const std::filesystem::path& path,
                                              std::string* error = nullptr);

// The commented text export.
std::string exportText(const Configuration& configuration);
// Writes the export atomically and tells the user where it went; "Failed to open file" when it
// cannot be written.
bool exportConfiguration(const Configuration& configuration, const std::filesystem::path& path,
                         common::MessageSink& sink);

}  // namespace tobrine::config_tool
