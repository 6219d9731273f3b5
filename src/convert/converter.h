#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/message_sink.h"
#include "common/result_codes.h"
#include "convert/file_types.h"
#include "convert/image_check.h"
#include "targets/target_codes.h"

namespace tobrine::convert {

// Bit 4 of the "Debug" setting: also write the converted image to "<data file>.tbin".
inline constexpr std::uint32_t kDebugDumpImage = 0x10;

// The SVF translation, supplied by the caller (it lives in its own layer): the player's byte
// code for a file, or nothing after it has shown why. It runs its own two passes.
using SvfTranslator = std::function<std::optional<std::vector<std::uint8_t>>(
    const std::filesystem::path&, common::MessageSink&)>;

struct ConversionRequest {
    std::filesystem::path dataFile;
    // The selected target; none when there is no device record (then HEX and .a43 files
    // produce nothing and the image check passes).
    std::optional<targets::TargetCodes> target;
    int deviceGroup = 0;  // the Microchip option pane's device group
    ImageCheckInputs check;
    std::uint32_t verbosity = 0;  // the "Verbose" word (bit 16: keep temporary files)
    std::uint32_t debug = 0;      // the "Debug" word (bit 4: write the .tbin dump)
    SvfTranslator svf;
    // The largest data buffer the flash can hold (0: no limit). A larger file is refused from
    // its size, before it is read, so a huge or sparse file never fills the memory.
    std::uint64_t sizeLimit = 0;
    // Called between the sizing pass and the filling pass. Nothing needs it; it is there so the
    // gap in which the file may change can be exercised.
    std::function<void()> betweenPasses;
};

struct ConversionResult {
    result::Code status = result::kSuccess;
    FileType type = FileType::Unknown;
    // The project's data buffer: image blocks, SVF byte code, normalised Microchip HEX text, or
    // the file's bytes (XSVF, JBC). Empty on failure.
    std::vector<std::uint8_t> data;
    // The bare file name for the project header (at most 29 characters); empty on failure.
    std::string fileName;
    // The check inputs after the check: the TI access flags tell which ranges received data.
    ImageCheckInputs check;
};

// Converts a data file into a project's data buffer: recognises the type by extension, runs its
// converter, checks the image against the target and hands the buffer back. Block formats are
// read twice, once to size and once to fill; if the file changed size in between the result is
// 0x10100001. Each failure shows its message through the sink once.
ConversionResult convertDataFile(const ConversionRequest& request, common::MessageSink& sink);

}  // namespace tobrine::convert
