#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

// The whole HEX text of a firmware file checked before anything is sent: the parser that builds
// the boot-loader blocks reads fields leniently, so a flipped bit or a foreign character would
// otherwise reach the device as data.
namespace tobrine::link {

struct FirmwareTextProblem {
    std::size_t line = 0;  // 1 for the first line after the header
    std::string what;
};

// Every record: ':' first, hex digits only, a byte count that matches its length, the checksum,
// a type the loader takes (00 data, 01 end, 04 extended address) with the length that type
// needs, no longer than the line limit; an end record, and nothing but empty lines after it. The
// text ends at the first line that starts with ';' (a comment trailer). Empty: the text is sound.
std::optional<FirmwareTextProblem> checkFirmwareText(std::span<const std::uint8_t> hexText);

// "Invalid firmware file: line 3: ..." with the problem's text escaped for printing.
std::string firmwareTextMessage(const FirmwareTextProblem& problem);

}  // namespace tobrine::link
