// Intel HEX through both passes of the dispatcher.
#include "block_reader_fuzz.h"
#include "convert/intel_hex_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzBlockReader(data, size, tobrine::convert::readIntelHexBlocks);
}
