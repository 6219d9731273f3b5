#pragma once

#include <cstddef>
#include <cstdint>

#include "convert/byte_stream.h"

// Reading the hex fields of a text record (Intel HEX, S-record) from a stream.
namespace tobrine::convert {

// Reads count bytes written as hex digit pairs. Characters that are not hex digits count as 0;
// a line end or the end of the text before the last digit means the record is cut short, and
// gives false.
bool readHexBytes(ByteStream& in, std::size_t count, std::uint8_t* out);

// A fixed-width big-endian field of digits (at most 8), by the same rules.
bool readHexField(ByteStream& in, int digits, std::uint32_t& value);

}  // namespace tobrine::convert
