// Parses arbitrary text into the Microchip map (the first byte picks the row size), then writes
// the normalised HEX, adds the page-end markers in two passes and builds the boot-loader records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "convert/microchip_hex_format.h"
#include "convert/microchip_normaliser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tobrine::convert;
    if (size == 0) return 0;
    const int group = data[0] % 3;
    CHexMicrochipFormat map = CHexMicrochipFormat::forBoardVariant(group == 0 ? 0 : 1);
    if (map.parse(std::span(data + 1, size - 1)) != tobrine::result::kSuccess) return 0;
    (void)map.bootLoaderRecords();
    std::string hex;
    if (map.writeHex(hex) != tobrine::result::kSuccess) return 0;

    const std::span<const std::uint8_t> text(reinterpret_cast<const std::uint8_t*>(hex.data()),
                                             hex.size());
    ByteStream sizing(text);
    const std::size_t measured = addPageEndMarkers(sizing, kMicrochipPageEnds[group], {}, nullptr);
    std::vector<std::uint8_t> out(measured);
    ByteStream filling(text);
    if (addPageEndMarkers(filling, kMicrochipPageEnds[group], out, nullptr) != measured)
        std::abort();

    // The normalised text (before its markers) parses back into the same program rows.
    CHexMicrochipFormat again(map.rowInstructions());
    if (again.parse(text) != tobrine::result::kSuccess) std::abort();
    for (std::size_t i = 0; i < CHexMicrochipFormat::kProgramRows; ++i) {
        if (map.blocks()[i].empty != again.blocks()[i].empty) std::abort();
        if (!map.blocks()[i].empty && map.blockBytes(i) != again.blockBytes(i)) std::abort();
    }
    return 0;
}
