// Any byte stream the host may send: the virtual device must neither read outside its buffers
// nor its flash, whatever frames, lengths and addresses arrive, in frame or boot-loader mode.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "emu/fault.h"
#include "emu/virtual_device.h"
#include "link/device_info.h"

using namespace tobrine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    emu::DeviceOptions options;
    options.boardVariant = data[0] & 1;
    emu::VirtualDevice device(options);
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    // Two writes, so requests split across reads are exercised too.
    const std::size_t half = bytes.size() / 2;
    device.receive(bytes.first(half));
    device.receive(bytes.subspan(half));

    if (bytes.size() >= link::kDeviceInfoBytes) {
        link::DeviceInfo info;
        link::decodeDeviceInfo(bytes.first<link::kDeviceInfoBytes>(), info);
    }
    emu::parseFault(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return 0;
}
