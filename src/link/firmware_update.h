#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/message_sink.h"
#include "common/result_codes.h"
#include "common/translate.h"
#include "link/device_info.h"

// The firmware file (.ktv): a 16-byte little-endian header (one field table in
// firmware_update.cpp), then Intel HEX text.
//
//   0   2  signature 0x70 0x91
//   2   1  firmware version byte (high nibble major, low nibble minor)
//   3   4  build number
//   7   1  length of the information part, at most 16
//   8   2  board target id, must equal the device's
//   10  1  board variant byte, must equal the device's
//   11  5  not interpreted
// The checks of bytes 7 to 10 apply from major version 3 on.
namespace tobrine::link {

inline constexpr std::size_t kFirmwareHeaderSize = 16;
// The longest line of the HEX text, line end not counted.
inline constexpr std::size_t kFirmwareLineLimit = 98;
inline constexpr std::uint16_t kFirmwareSignature = 0x9170;
inline constexpr std::uint8_t kMaxFirmwareInfoLength = 16;
// Firmware images are far below this; a larger file is no firmware file and is not read.
inline constexpr std::uint64_t kLargestFirmwareFile = std::uint64_t{64} * 1024 * 1024;

struct FirmwareHeader {
    std::uint16_t signature = 0;
    std::uint8_t version = 0;
    std::uint32_t build = 0;
    std::uint8_t infoLength = 0;
    std::uint16_t boardTargetId = 0;
    std::uint8_t boardVariant = 0;
};

FirmwareHeader parseFirmwareHeader(std::span<const std::uint8_t, kFirmwareHeaderSize> bytes);
std::array<std::uint8_t, kFirmwareHeaderSize> buildFirmwareHeader(const FirmwareHeader& header);

// What the worker needs to update the firmware: the file, its title for the status line, the
// version its header gives and the board variant whose row size the blocks take.
struct FirmwareJob {
    std::filesystem::path path;
    std::string title;
    std::uint8_t version = 0;
    std::uint32_t build = 0;
    std::uint8_t boardVariant = 0;
};

// Opens the file and checks its header against the device and its whole HEX text; each refusal
// is shown once through the sink with its text ("Failed to open firmware file", "Invalid
// Firmware File Format!...", "Invalid Firmware Info Length!...", "Invalid Firmware File
// Target!...", or the line and what is wrong with it). A device in its loader has told nothing
// of itself: the file's own board target is taken.
std::optional<FirmwareJob> checkFirmwareFile(const std::filesystem::path& path,
                                             const DeviceInfo& device, common::MessageSink& sink);

// What connecting says of a device found in its boot loader.
inline constexpr const char* kDeviceInLoader = TOBRINE_TRANSLATE_NOOP(
    "FirmwareUpdate", "The device is in its firmware loader: run a firmware update to restore it");

// The yes/no question before an update: the current version, a warning for a version byte of
// 0xFF, and "Do you want to update firmware now?"; for a device in its loader, that state.
std::string firmwareUpdateQuestion(const DeviceInfo& device);

// Turns HEX text into the boot-loader records for a board variant, each the bytes of one block
// as they go on the wire, in sending order. Returns 0x10080013 or 0x10080014 on a bad file.
using BootRecordSource =
    std::function<result::Code(std::span<const std::uint8_t> hexText, std::uint8_t boardVariant,
                               std::vector<std::vector<std::uint8_t>>& records)>;

// True when the boot-loader records hold at least one program row: a file without one is no
// firmware (it would report an update after sending nothing).
bool holdsProgramRows(const std::vector<std::vector<std::uint8_t>>& records);

// The firmware's HEX text: everything before the first line that starts with ';' (a trailer
// of comments some files carry), or the whole text.
std::span<const std::uint8_t> firmwareText(std::span<const std::uint8_t> hexText);

// The device's own layout: the Microchip block map of the convert layer.
result::Code microchipBootRecords(std::span<const std::uint8_t> hexText, std::uint8_t boardVariant,
                                  std::vector<std::vector<std::uint8_t>>& records);

}  // namespace tobrine::link
