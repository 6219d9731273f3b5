#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <vector>

#include "common/message_sink.h"
#include "common/result_codes.h"
#include "convert/byte_stream.h"

namespace tobrine::convert {

// Bit 16 of the verbosity word (the "tempfile" setting): keep the ".tmp" rewrite and do not
// write the second temporary file.
inline constexpr std::uint32_t kVerbosityKeepTemporaryFiles = 0x10000;

inline constexpr char kProgramPageEndMarker[] = ":020000330000CB";
inline constexpr char kEepromPageEndMarker[] = ":020000340000CA";

// Where the device's pages end, per Microchip device group, in Intel HEX byte addresses. All
// bounds are inclusive; kNoRegion marks a region the group does not have.
inline constexpr std::uint32_t kNoRegion = 0xFFFFFFFF;
struct MicrochipPageEnds {
    std::uint32_t programEnd;  // the program region starts at 0
    std::uint32_t configStart;
    std::uint32_t configEnd;
    std::uint32_t programPage;
    std::uint32_t eepromPage;
    std::uint32_t eepromStart;
    std::uint32_t eepromEnd;
};
inline constexpr std::array<MicrochipPageEnds, 3> kMicrochipPageEnds = {{
    {0x0002FFFC, 0x01F00000, 0x01F0001C, 0x80, 0x20, 0x00FFE000, 0x00FFFFFC},      // dsPIC30
    {0x000557FC, 0x01F00000, 0x01F0002E, 0x100, kNoRegion, kNoRegion, kNoRegion},  // dsPIC33
    {0x000557FC, 0x01F00000, 0x01F0002E, 0x100, kNoRegion, kNoRegion, kNoRegion},  // PIC24
}};

// One marker pass over normalised HEX text: every line is copied with a single LF, and a data
// record whose end address (extended base | address + count) closes a program page, or a
// data-EEPROM page, is followed by ":020000330000CB" or ":020000340000CA". Reading stops after
// ":00000001FF". With an empty out the pass only measures; copy, when given, receives the text
// too. Returns the size of the text.
std::size_t addPageEndMarkers(ByteStream& in, const MicrochipPageEnds& pageEnds,
                              std::span<std::uint8_t> out, std::FILE* copy);

// The Microchip ".hex" conversion: parse the file into the map for the device group, rewrite it
// as normalised HEX into "<file>.tmp", then add the page-end markers in two passes over that
// file. Unless the verbosity word keeps temporary files, each marker pass also writes its text
// to "<file>.tmp.tmp" and "<file>.tmp" is removed at the end. Status codes 0x1008xxxx; the only
// message is "Can't allocate memory for DATA file".
// A Microchip HEX text is refused from this size on, before it is read: the largest map (1536
// rows of 512 instructions, EEPROM and configuration) written as HEX is far smaller.
inline constexpr std::uint64_t kLargestMicrochipHex = std::uint64_t{64} * 1024 * 1024;

struct MicrochipConversion {
    result::Code status = result::kSuccess;
    std::vector<std::uint8_t> text;  // no terminating zero
};
MicrochipConversion normaliseMicrochipHex(const std::filesystem::path& dataFile, int deviceGroup,
                                          std::uint32_t verbosity, common::MessageSink& sink);

}  // namespace tobrine::convert
