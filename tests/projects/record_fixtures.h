#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/byte_order.h"
#include "projects/project_record.h"
#include "targets/target_block_header.h"

namespace tobrine::projects::testing {

// Bytes that differ from position to position (and from 0x00 and 0xFF fill), so a misplaced
// copy shows.
inline std::vector<std::uint8_t> pattern(std::size_t length, std::uint8_t seed) {
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7 + 1);
    return bytes;
}

// A record as the add-project logic leaves it; a target block of 36 bytes or more carries
// deviceName in its name field, and the record shows that name when its family does.
inline ProjectRecord makeRecord(std::uint16_t number, targets::TargetCodes codes,
                                std::size_t dataLength, std::size_t blockLength,
                                const std::string& description = "",
                                const std::string& fileList = "data.hex",
                                const std::string& deviceName = "") {
    ProjectRecord record;
    record.number = number;
    record.codes = codes;
    record.description.set(description);
    record.fileListText.set(fileList);
    record.dataFileName.set(fileList);
    std::vector<std::uint8_t> block = pattern(blockLength, 0x80);
    if (blockLength >= 36) targets::writeTargetName(block, deviceName);
    if (targets::familyShowsDeviceName(codes.family)) record.deviceName.set(deviceName);
    record.assignImages(pattern(dataLength, static_cast<std::uint8_t>(number)), std::move(block));
    return record;
}

inline std::uint32_t be32At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return common::getBe32(bytes.data() + offset);
}

}  // namespace tobrine::projects::testing
