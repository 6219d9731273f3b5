/*
 * Builds the 101-byte configuration block for the AT17 device codes. It allocates a zeroed block,
 * finds the device's row and writes the common header. Then it writes the row's five settings
 * bytes, page count and page size, a fixed timing value, and six timing pairs, all multi-byte
 * fields little-endian.
 */
#include "targets/at17.h"

#include "common/byte_order.h"
#include "common/translate.h"
#include "targets/target_block_header.h"

namespace tobrine::targets {
namespace {

constexpr At17Row kRows[] = {
    {Device::At17Lv65, {0, 0, 0, 0, 0}, 128, 64},
    {Device::At17Lv128, {0, 0, 0, 0, 0}, 256, 64},
    {Device::At17Lv256, {0, 0, 0, 0, 0}, 512, 64},
    {Device::At17Lv512, {0, 0, 0, 0, 0}, 512, 128},
    {Device::At17Lv010, {0, 0, 0, 0, 0}, 1024, 128},
    {Device::At17Lv002, {0, 0, 0, 0, 0}, 1024, 256},
    {Device::At17Lv040, {0, 0, 0, 0, 0}, 2048, 256},
    {Device::At17F040, {30, 0xA3, 0, 0xC3, 0xA3}, 4, 0x20000},
    {Device::At17F080, {30, 0xA0, 0, 0xC3, 0xA3}, 4, 0x40000},
    {Device::At17F16, {30, 0xA1, 0, 0xC3, 0xA3}, 4, 0x80000},
    {Device::At17F32, {30, 0xA2, 0, 0xC3, 0xA3}, 4, 0x100000},
};

constexpr std::uint16_t kVersion = 1;
constexpr std::size_t kSettings = 36;
constexpr std::size_t kPageCount = 41;  // u32
constexpr std::size_t kPageSize = 45;   // u32; bytes 49 and 50 stay zero
constexpr std::size_t kTiming = 51;     // u16 3000
constexpr std::uint16_t kTimingValue = 3000;
constexpr std::size_t kTimingPairs = 53;  // six u32 pairs, both words of a pair equal
// The timing pairs belong to the device firmware and are passed through unchanged.
constexpr std::uint32_t kTimingPairValues[] = {4, 7, 4, 5, 3, 12};

}  // namespace

const At17Row* findAt17Row(Device deviceCode) {
    // Linear search; the first row with the device code wins.
    for (const auto& row : kRows) {
        if (row.deviceCode == deviceCode) return &row;
    }
    return nullptr;
}

std::optional<BuiltTarget> buildAt17Target(TargetCodes codes, common::MessageSink& sink) {
    auto block = allocateBlock(
        kAt17BlockSize,
        TOBRINE_TRANSLATE_NOOP("Targets", "Failed to allocate memory for AT17XXX config data"),
        sink);
    if (!block) return std::nullopt;
    const At17Row* row = findAt17Row(codes.device);
    // An unknown device returns nothing without a message, after the block was allocated.
    if (row == nullptr) return std::nullopt;

    std::uint8_t* p = block->data();
    writeTargetBlockHeader(*block, kVersion, kAt17BlockSize, codes);
    for (std::size_t i = 0; i < 5; ++i) p[kSettings + i] = row->settings[i];
    // Page count fills bytes 41–44 and page size 45–48; bytes 49–50 keep the allocation's zeros.
    common::putLe32(p + kPageCount, row->pageCount);
    common::putLe32(p + kPageSize, row->pageSize);
    common::putLe16(p + kTiming, kTimingValue);
    // Six 8-byte pairs from offset 53 end at 53 + 48 = 101, which is exactly kAt17BlockSize.
    std::size_t offset = kTimingPairs;
    for (std::uint32_t value : kTimingPairValues) {
        common::putLe32(p + offset, value);
        common::putLe32(p + offset + 4, value);
        offset += 8;
    }

    BuiltTarget built;
    built.block = std::move(*block);
    return built;
}

}  // namespace tobrine::targets
