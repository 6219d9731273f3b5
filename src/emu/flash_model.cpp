/*
 * Keeps the flash as one byte vector that starts erased (all 0xFF). Reads and programs check their
 * range with contains before they touch anything. Programming ANDs the data into the bytes, so it
 * can only clear bits; erasing fills a sector or the whole vector with 0xFF. load and save
 * exchange the whole vector with a raw image file.
 */
#include "emu/flash_model.h"

#include <algorithm>

#include "common/file_io.h"

namespace tobrine::emu {

FlashModel::FlashModel(std::uint32_t size, std::uint32_t sectorSize)
    : bytes_(size, 0xFF), sectorSize_(sectorSize) {}

bool FlashModel::read(std::uint32_t address, std::span<std::uint8_t> out) const {
    if (!contains(address, static_cast<std::uint32_t>(out.size()))) return false;
    std::copy_n(bytes_.begin() + address, out.size(), out.begin());
    return true;
}

bool FlashModel::program(std::uint32_t address, std::span<const std::uint8_t> data) {
    if (!contains(address, static_cast<std::uint32_t>(data.size()))) return false;
    // AND keeps NOR behaviour: programming 0x0F over 0xF0 yields 0x00, not 0x0F, unless the sector
    // was erased first.
    for (std::size_t i = 0; i < data.size(); ++i) bytes_[address + i] &= data[i];
    return true;
}

bool FlashModel::eraseSector(std::uint32_t address) {
    if (address >= bytes_.size()) return false;
    // Rounds down to the sector start, e.g. sector size 0x10000 and address 0x12345 give 0x10000;
    // sectorSize_ must not be zero.
    const std::uint32_t first = address - address % sectorSize_;
    std::fill_n(bytes_.begin() + first, sectorSize_, 0xFF);
    return true;
}

void FlashModel::eraseAll() {
    std::fill(bytes_.begin(), bytes_.end(), 0xFF);
}

bool FlashModel::load(const std::filesystem::path& file) {
    auto data = common::readFile(file);
    // An unreadable file or one of another size leaves the flash as it was.
    if (!data || data->size() != bytes_.size()) return false;
    bytes_ = std::move(*data);
    return true;
}

bool FlashModel::save(const std::filesystem::path& file) const {
    return common::writeFileAtomically(file, bytes_);
}

}  // namespace tobrine::emu
