// Loads arbitrary bytes as I2C and SPI configuration files and as a settings file: no crash,
// no read outside the input; whatever is accepted has the block's size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "common/message_sink.h"
#include "common/settings_store.h"
#include "targets/custom/custom_config_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tobrine;
    const std::vector<std::uint8_t> bytes(data, data + size);
    common::SilentSink sink;
    if (auto i2c = targets::i2cCustomTargetFromBytes(
            {targets::Family::FlashEeprom, targets::Device::I2c}, bytes, sink);
        i2c && i2c->size() != 132)
        std::abort();
    if (auto spi = targets::spiCustomTargetFromBytes(
            {targets::Family::FlashEeprom, targets::Device::Spi}, bytes, sink);
        spi && spi->size() != 98)
        std::abort();

    // The settings text must read back the same after a write.
    const auto store =
        common::SettingsStore::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string text = store.toText();
    if (common::SettingsStore::parse(text).toText() != text) std::abort();
    return 0;
}
