/*
 * Chooses and builds the target block for a project from its family and device codes.
 * buildTargetBlock switches on the family, then on the device, and sends each buildable case to a
 * family builder or to the FLASH loaders, which draw on the optional custom source. Every builder
 * result passes through fromBuilder, so a missing block adds the family's failure message after
 * whatever the builder reported. Cases the codes do not cover end in failed() with no message.
 */
#include "targets/target_selection.h"

#include "common/byte_order.h"
#include "common/text_field.h"
#include "common/translate.h"
#include "targets/at17.h"
#include "targets/custom/i2c_memory_block.h"
#include "targets/i2c_parameter_block.h"
#include "targets/spi_flash_block.h"
#include "targets/spi_flash_builtin.h"

namespace tobrine::targets {
namespace {

TargetSelection succeeded(BuiltTarget target) {
    return {result::kSuccess, std::move(target)};
}

// Success with a default BuiltTarget, whose block is empty; callers can tell this apart from a
// failure only by the status.
TargetSelection noBlockNeeded() {
    return {result::kSuccess, {}};
}

// The default TargetSelection: status kTargetNoBlock and an empty target. Returned on its own it
// shows no message, so paths that need one go through fromBuilder.
TargetSelection failed() {
    return {};
}

// A builder's result, or its family's failure message.
TargetSelection fromBuilder(std::optional<BuiltTarget> built, std::string_view failure,
                            common::MessageSink& sink) {
    if (!built) {
        // The text was only marked by TOBRINE_TRANSLATE_NOOP and is translated here, in the same
        // "Targets" context. It is copied into a std::string first because a string_view need not
        // end in a null.
        sink.error(common::translate("Targets", std::string(failure).c_str()));
        return failed();
    }
    return succeeded(std::move(*built));
}

std::optional<BuiltTarget> loadI2c(const TargetRequest& request, CustomTargetSource* custom,
                                   common::MessageSink& sink) {
    // This path only loads from the custom source, so without one there is nothing to build.
    if (custom == nullptr) return std::nullopt;
    auto loaded = custom->loadI2cFile(request.codes, request.configFile, sink);
    // A loaded file of any size other than kI2cBlockSize is refused like a failed load, so the
    // read below works on a block of the expected length.
    if (!loaded || loaded->block.size() != kI2cBlockSize) return std::nullopt;
    BuiltTarget built;
    built.targetName = boundedName(loaded->name, common::kStoredNameMaxLength);
    // The data size limit is the memory size the parameter block declares.
    built.dataSizeLimit = static_cast<std::int32_t>(
        common::getLe32(loaded->block.data() + kI2cParamOffset + i2c_parameter_block::kMemorySize));
    built.block = std::move(loaded->block);
    return built;
}

std::optional<BuiltTarget> loadSpi(const TargetRequest& request, CustomTargetSource* custom,
                                   common::MessageSink& sink) {
    BuiltTarget built;
    // A named configuration file takes precedence, and the device selector is then not consulted
    // at all.
    if (!request.configFile.empty()) {
        if (custom == nullptr) return std::nullopt;
        auto loaded = custom->loadSpiFile(request.codes, request.configFile, sink);
        if (!loaded) return std::nullopt;
        built.block = std::move(loaded->block);
        built.targetName = boundedName(loaded->name, common::kStoredNameMaxLength);
    } else if (request.spiFlashIndex == 0) {
        return std::nullopt;
    } else if (isBuiltInSpiFlashIndex(request.spiFlashIndex)) {
        // A built-in device yields a whole BuiltTarget that replaces built; only its target name
        // is overwritten afterwards.
        auto builtIn = buildBuiltInSpiFlashTarget(request.codes, request.spiFlashIndex, sink);
        if (!builtIn) return std::nullopt;
        built = std::move(*builtIn);
        built.targetName = kBuiltInConfigName;
    } else {
        // Any other non-zero index that is not built-in is served by the SPI target stored in the
        // custom source, which therefore must be present.
        if (custom == nullptr) return std::nullopt;
        auto stored = custom->loadStoredSpiTarget(request.codes, sink);
        if (!stored) return std::nullopt;
        built.block = std::move(*stored);
        built.targetName = kBuiltInConfigName;
    }
    // The size check covers all three sources, so a file, built-in or stored block of any other
    // length fails in the same way.
    if (built.block.size() != spi_flash_block::kSize) return std::nullopt;
    return built;
}

TargetSelection flashEeprom(const TargetRequest& request, CustomTargetSource* custom,
                            common::MessageSink& sink) {
    if (request.codes.device == Device::I2c) {
        return fromBuilder(loadI2c(request, custom, sink),
                           TOBRINE_TRANSLATE_NOOP("Targets", "Failed to create I2C custom config!"),
                           sink);
    }
    if (request.codes.device == Device::Spi) {
        return fromBuilder(loadSpi(request, custom, sink),
                           TOBRINE_TRANSLATE_NOOP("Targets", "Failed to create SPI custom config!"),
                           sink);
    }
    // Other devices in the FLASH family fail here without a message.
    return failed();
}

}  // namespace

TargetSelection buildTargetBlock(const TargetRequest& request, CustomTargetSource* custom,
                                 common::MessageSink& sink) {
    const TargetCodes codes = request.codes;
    switch (codes.family) {
        case Family::Xilinx:
        case Family::Altera:
            // Xilinx and Altera parts need no block over JTAG; any other device for them fails
            // silently.
            return codes.device == Device::Jtag ? noBlockNeeded() : failed();
        case Family::FlashEeprom:
            return flashEeprom(request, custom, sink);
        case Family::Microchip:
            // No device check is made here: every Microchip device code reaches the builder.
            return fromBuilder(
                buildMicrochipTarget(codes, request.microchip, sink),
                TOBRINE_TRANSLATE_NOOP("Targets", "Failed to create Microchip custom config"),
                sink);
        case Family::FpgaConfig:
            // EPCS devices need no block; only AT17 devices are built, and any other device fails
            // silently.
            if (isEpcsDevice(codes.device)) return noBlockNeeded();
            if (!isAt17Device(codes.device)) return failed();
            // The AT17 failure text is the device's own, kept as it stands.
            return fromBuilder(
                buildAt17Target(codes, sink),
                TOBRINE_TRANSLATE_NOOP("Targets",
                                       "Failed to create Silicon Labs C8051Fxxx custom config"),
                sink);
        case Family::SiliconLabs:
            // Silicon Labs parts are built only for JTAG or C2, each with its own options and
            // failure message.
            if (codes.device == Device::Jtag) {
                return fromBuilder(
                    buildSiliconLabsJtagTarget(codes, request.jtag, sink),
                    TOBRINE_TRANSLATE_NOOP(
                        "Targets", "Failed to create Silicon Labs C8051Fxxx JTAG custom config"),
                    sink);
            }
            if (codes.device == Device::C2) {
                return fromBuilder(
                    buildSiliconLabsC2Target(codes, request.c2, sink),
                    TOBRINE_TRANSLATE_NOOP(
                        "Targets", "Failed to create Silicon Labs C8051Fxxx C2 custom config"),
                    sink);
            }
            return failed();
        case Family::Exar:
            if (codes.device != Device::I2c) return failed();
            return fromBuilder(
                buildExarTarget(codes, request.exar, sink),
                TOBRINE_TRANSLATE_NOOP("Targets", "Failed to create Exar custom configuration!"),
                sink);
        case Family::Ti:
            return fromBuilder(
                buildTiTarget(codes, request.ti, sink),
                TOBRINE_TRANSLATE_NOOP("Targets", "Failed to create TI custom configuration!"),
                sink);
    }
    // This is reached only for a family value the switch does not list, and it shows no message.
    return failed();
}

}  // namespace tobrine::targets
