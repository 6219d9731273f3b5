// Runs the image check over arbitrary bytes as an image, with the family, the size limit, the
// EXAR box and the TI ranges taken from the first bytes; then loads the same bytes as a .tbin.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "common/message_sink.h"
#include "convert/image_check.h"
#include "convert/tbin_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tobrine::convert;
    constexpr std::size_t kHead = 1 + 4 + 1 + tobrine::targets::kTiRangeCount * 9;
    if (size < kHead) return 0;
    ImageCheckInputs inputs;
    const auto family = static_cast<tobrine::targets::Family>(data[0] % 10);
    std::memcpy(&inputs.maxDataSize, data + 1, 4);
    inputs.exarNonVolatile = data[5] & 1;
    for (std::size_t r = 0; r < tobrine::targets::kTiRangeCount; ++r) {
        const std::uint8_t* p = data + 6 + r * 9;
        std::memcpy(&inputs.tiRanges[r].first, p, 4);
        std::memcpy(&inputs.tiRanges[r].last, p + 4, 4);
        inputs.tiRanges[r].access = p[8] % 3;
    }
    const std::span<const std::uint8_t> image(data + kHead, size - kHead);
    tobrine::common::SilentSink sink;
    checkImage(family, inputs, image, sink);

    ByteStream in(image);
    ImageWriter counter;
    const std::size_t loaded = readTbinImage(in, counter, sink, "fuzz.tbin");
    if (loaded != 0 && loaded != image.size()) __builtin_trap();
    return 0;
}
