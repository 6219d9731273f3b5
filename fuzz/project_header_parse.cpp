// Parses arbitrary bytes as a project header read back, then takes the project's buffers out of
// the same bytes as if they were its image.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "common/message_sink.h"
#include "projects/project_image.h"
#include "projects/project_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    tobrine::common::SilentSink sink;
    auto parsed = tobrine::projects::parseProjectHeader(bytes, 1, sink);
    if (parsed.record) {
        parsed.record->imageBuffer.assign(bytes.begin(), bytes.end());
        tobrine::projects::extractImages(*parsed.record);
        tobrine::projects::headersMatch(*parsed.record, *parsed.record);
    }
    tobrine::projects::ProjectList list;
    const auto accepted = list.acceptHeader(bytes, sink);
    // Projects up to 16 MiB are accepted; images past 1 MiB only slow the fuzzer down.
    if (accepted.status == tobrine::projects::AcceptStatus::Accepted && accepted.size < 0x100000) {
        std::vector<std::uint8_t> image(bytes.begin(), bytes.end());
        image.resize(std::size_t{accepted.size} + 1, 0xFF);
        list.appendReadBack(std::move(image));
        list.verifyHeader(bytes, 1, sink);
    }
    return 0;
}
