// Checks arbitrary bytes as a JBC file: the CRC offset may point anywhere.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "convert/jbc_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tobrine::convert;
    const auto check = checkJbcCrc(std::span(data, size));
    if (check.outcome == JbcCrcCheck::Outcome::Passed && check.crcOffset + std::size_t{2} > size)
        std::abort();
    return 0;
}
