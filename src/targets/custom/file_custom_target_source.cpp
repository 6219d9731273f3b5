/*
 * Implements the custom target source on top of files. Each .pcfg load delegates to the loaders in
 * custom_config_file and attaches the file's stored name. The stored SPI target comes from the
 * settings path given at construction.
 */
#include "targets/custom/file_custom_target_source.h"

#include "targets/custom/custom_config_file.h"
#include "targets/custom/spi_target_store.h"

namespace tobrine::targets {

namespace {

// An empty result passes through empty, so a failed load never has a name computed for it.
std::optional<LoadedCustomTarget> named(std::optional<std::vector<std::uint8_t>> block,
                                        const std::string& path) {
    if (!block) return std::nullopt;
    return LoadedCustomTarget{std::move(*block), customTargetName(path)};
}

}  // namespace

std::optional<LoadedCustomTarget> FileCustomTargetSource::loadI2cFile(TargetCodes codes,
                                                                      const std::string& path,
                                                                      common::MessageSink& sink) {
    return named(loadI2cCustomTarget(codes, path, sink), path);
}

std::optional<LoadedCustomTarget> FileCustomTargetSource::loadSpiFile(TargetCodes codes,
                                                                      const std::string& path,
                                                                      common::MessageSink& sink) {
    return named(loadSpiCustomTarget(codes, path, sink), path);
}

std::optional<std::vector<std::uint8_t>> FileCustomTargetSource::loadStoredSpiTarget(
    TargetCodes codes, common::MessageSink& sink) {
    // The namespace qualification makes the call reach the free function of the same name rather
    // than this member.
    return targets::loadStoredSpiTarget(codes, settingsPath_, sink);
}

}  // namespace tobrine::targets
