#include "targets/custom/spi_target_store.h"

#include <algorithm>
#include <string_view>

#include "common/byte_order.h"
#include "common/settings_store.h"
#include "common/text_field.h"
#include "targets/spi_flash_block.h"
#include "targets/target_block_header.h"

namespace tobrine::targets {

namespace {

namespace b = spi_flash_block;

enum class StoredType { Name, Number, Mask };

struct StoredValue {
    std::string_view name;
    StoredType type;
    std::size_t offset;
    std::size_t width;  // bytes in the block
};

// Read in this order; the order also decides where created values land in the file.
constexpr StoredValue kStoredValues[] = {
    {"01_Name", StoredType::Name, b::kName, kTargetNameSize},
    {"02_FLASH_SIZE", StoredType::Number, b::kFlashSize, 4},
    {"03_ID", StoredType::Number, b::kId, 4},
    {"04_IDSIZE", StoredType::Number, b::kIdSize, 1},
    {"05_PP_SIZE", StoredType::Number, b::kPageProgramSize, 2},
    {"06_SE_SIZE", StoredType::Number, b::kSectorEraseSize, 4},
    {"07_SPI_MODE", StoredType::Number, b::kSpiMode, 1},
    {"08_SPI_CLK_FREQ", StoredType::Number, b::kClockSelector, 1},
    {"09_WREN_CMD", StoredType::Number, b::kWriteEnable, 1},
    {"10_RDID_CMD", StoredType::Number, b::kReadId, 1},
    {"11_RDSR_CMD", StoredType::Number, b::kReadStatus, 1},
    {"12_READY_BYTE", StoredType::Number, b::kReadyMask, 1},
    {"13_READ_CMD", StoredType::Number, b::kRead, 1},
    {"14_PP_CMD", StoredType::Number, b::kPageProgram, 1},
    {"15_SE_CMD", StoredType::Number, b::kSectorErase, 1},
    {"16_BE_CMD", StoredType::Number, b::kBulkErase, 1},
    {"17_PP_timeout", StoredType::Number, b::kPageProgramTimeout, 1},
    {"18_BE_timeout", StoredType::Number, b::kBulkEraseTimeout, 1},
    {"19_SE_timeout", StoredType::Number, b::kSectorEraseTimeout, 1},
    {"20_USE_BULK_ERASE", StoredType::Number, b::kUseBulkErase, 1},
    {"21_SE_NUM", StoredType::Number, b::kSectorCount, 1},
    {"22_SE_BIT_MASK", StoredType::Mask, b::kSectorMask, b::kSectorMaskSize},
};

constexpr const char* kAccessWarning = "WARNING: Failed to access registry";
constexpr std::string_view kDefaultName = "Unknown";

// Little-endian field of 1, 2 or 4 bytes; a stored number wider than its field is cut to the
// field's low bytes.
void putField(std::uint8_t* p, std::size_t width, std::uint32_t value) {
    for (std::size_t i = 0; i < width; ++i) p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}
std::uint32_t getField(const std::uint8_t* p, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value |= std::uint32_t{p[i]} << (8 * i);
    return value;
}

// Applies one value to the block; returns true when the store had to be given the value.
bool applyValue(const StoredValue& v, common::SettingsStore& store,
                std::vector<std::uint8_t>& block) {
    const auto group = common::kSpiTargetGroup;
    std::uint8_t* field = block.data() + v.offset;
    switch (v.type) {
        case StoredType::Number:
            if (auto stored = store.number(group, v.name)) {
                putField(field, v.width, *stored);
                return false;
            }
            store.setNumber(group, v.name, getField(field, v.width));
            return true;
        case StoredType::Name: {
            const auto nameField = std::span(field, v.width);
            if (auto stored = store.text(group, v.name)) {
                // A name longer than the field's 19 characters cannot be read whole. The user's
                // entry stays in the store as written (it is not replaced by "Unknown"); the
                // block gets its first 19 characters.
                common::putTextField(nameField, *stored);
                return false;
            }
            if (nameField[0] == 0) {
                common::putTextField(nameField, kDefaultName);
                store.setText(group, v.name, kDefaultName);
            } else {
                store.setText(group, v.name, common::getTextField(nameField));
            }
            return true;
        }
        case StoredType::Mask:
            if (auto stored = store.binary(group, v.name)) {
                // As with the name: a longer value is cut to the field and left in the store.
                std::copy_n(stored->begin(), std::min(stored->size(), v.width), field);
                return false;
            }
            std::fill_n(field, v.width, 0xFF);
            store.setBinary(group, v.name, std::vector<std::uint8_t>(field, field + v.width));
            return true;
    }
    return false;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> loadStoredSpiTarget(
    TargetCodes codes, const std::filesystem::path& settingsPath, common::MessageSink& sink) {
    std::vector<std::uint8_t> block(spi_flash_block::kSize, 0);
    writeTargetBlockHeader(block, spi_flash_block::kVersion, spi_flash_block::kSize, codes);

    common::SettingsStore store;
    if (settingsPath.empty() ||
        store.load(settingsPath) == common::SettingsStore::LoadResult::Unreadable) {
        sink.warning(kAccessWarning);
        return std::nullopt;
    }
    bool created = false;
    for (const StoredValue& value : kStoredValues) created |= applyValue(value, store, block);
    if (created && !store.save(settingsPath)) sink.warning(kAccessWarning);
    return block;
}

}  // namespace tobrine::targets
