#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_field.h"
#include "common/windows1252.h"
#include "targets/target_codes.h"

// One project in memory: every field of its header, and the buffers it owns.
namespace tobrine::projects {

// The 256-byte area at the start of every project image that holds its header.
inline constexpr std::size_t kHeaderAreaSize = 256;
// The largest storage flash a device carries; no project area, and so no project, is larger.
inline constexpr std::int64_t kLargestFlashSize = std::int64_t{16} * 1024 * 1024;

// A fixed-size, NUL-padded text field kept byte for byte, so bytes behind the first NUL survive
// a read and a write unchanged (headers compare whole fields).
template <std::size_t N>
struct FixedText {
    std::array<std::uint8_t, N> bytes{};

    // Bounded copy of stored (Windows-1252) text: at most N - 1 characters, the rest NUL.
    void set(std::string_view text) { common::putTextField(bytes, text); }
    // The stored bytes up to the first NUL.
    std::string text() const { return common::getTextField(bytes); }
    // The same text as UTF-8, for a screen, a terminal or JSON.
    std::string shown() const { return common::fromWindows1252(text()); }
    bool empty() const { return bytes[0] == 0; }

    bool operator==(const FixedText&) const = default;
};

struct ProjectRecord {
    std::uint8_t headerVersion = 1;  // 0 or 1; set by the area layout from the firmware version
    std::uint16_t number = 0;        // 1-based, in list order
    std::int32_t inUse = 1;
    targets::TargetCodes codes;
    std::uint32_t reservedWord = 0;
    std::int32_t startOffset = 0;  // within the project area
    std::int32_t endOffset = 0;    // start + sector-rounded size
    std::uint32_t size = 0;        // 256 + data length + target block length
    std::uint8_t last = 0;         // 1 on the last project of the area
    FixedText<50> description;
    FixedText<50> fileListText;
    std::uint8_t option1 = 0;  // Silicon Labs JTAG scale value, else 0
    std::uint8_t verify = 0;
    std::uint8_t protect = 0;
    std::uint8_t svf = 0;
    std::int32_t dataOffset = static_cast<std::int32_t>(kHeaderAreaSize);
    std::int32_t dataEnd = static_cast<std::int32_t>(kHeaderAreaSize);
    std::uint32_t dataLength = 0;
    FixedText<30> dataFileName;
    std::vector<std::uint8_t> dataImage;
    std::uint32_t targetBlockOffset = kHeaderAreaSize;
    std::uint32_t targetBlockEnd = kHeaderAreaSize;
    std::uint32_t targetBlockLength = 0;
    FixedText<32> targetBlockName;
    std::vector<std::uint8_t> targetBlock;
    std::int32_t dataSizeLimit = -1;  // longest data record the target accepts; -1 no limit
    FixedText<20> deviceName;         // shown instead of the device label for some families
    // The built project image; only exists between building and writing it.
    std::vector<std::uint8_t> imageBuffer;

    // Takes the data image and target block (either may be empty) and sets every length and
    // offset that follows from them: data offset 256, data end, data length, target block
    // offset, end and length, and size.
    void assignImages(std::vector<std::uint8_t> data, std::vector<std::uint8_t> block);

    bool hasImage() const { return !imageBuffer.empty(); }
    // The allocated length of the project image: end offset - start offset.
    std::int64_t imageLength() const { return std::int64_t{endOffset} - startOffset; }

    bool operator==(const ProjectRecord&) const = default;
};

// Header version for a device: firmware major version (high nibble) below 2 gives 0, else 1.
std::uint8_t headerVersionForFirmware(std::uint8_t firmwareVersion);

// Bytes a project takes in the area before the round-up: (size OR sector mask).
inline std::uint32_t roundedSize(std::uint32_t size, std::uint32_t sectorMask) {
    return size | sectorMask;
}

}  // namespace tobrine::projects
