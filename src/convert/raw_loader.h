#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "common/message_sink.h"

namespace tobrine::convert {

// The raw loader (XSVF): the whole file, byte for byte. Shows "Failed to open file %s", "Data
// file %s is empty!", "Can't allocate memory for flash data" or "Can't copy all data to local
// buffer" and gives nothing on failure.
std::optional<std::vector<std::uint8_t>> loadRawFile(const std::filesystem::path& path,
                                                     common::MessageSink& sink);

// The same with another text for a file that cannot be opened.
std::optional<std::vector<std::uint8_t>> loadRawFile(const std::filesystem::path& path,
                                                     common::MessageSink& sink,
                                                     const char* openFailedFormat);

}  // namespace tobrine::convert
