/*
 * A concrete custom target source whose only state is the settings file path. File loads take
 * their path on each call, and only the stored SPI target reads the settings file.
 */
#pragma once

#include <filesystem>

#include "targets/custom_target_source.h"

namespace tobrine::targets {

// Custom targets from .pcfg files and from the SPI target kept in the settings file.
class FileCustomTargetSource final : public CustomTargetSource {
  public:
    explicit FileCustomTargetSource(std::filesystem::path settingsPath)
        : settingsPath_(std::move(settingsPath)) {}

    std::optional<LoadedCustomTarget> loadI2cFile(TargetCodes codes, const std::string& path,
                                                  common::MessageSink& sink) override;
    std::optional<LoadedCustomTarget> loadSpiFile(TargetCodes codes, const std::string& path,
                                                  common::MessageSink& sink) override;
    std::optional<std::vector<std::uint8_t>> loadStoredSpiTarget(
        TargetCodes codes, common::MessageSink& sink) override;

  private:
    // Fixed at construction. An empty path makes the stored SPI load warn and return nothing.
    std::filesystem::path settingsPath_;
};

}  // namespace tobrine::targets
