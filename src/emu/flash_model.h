#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

// The device's storage flash with NOR rules: programming only clears bits, erasing sets a
// whole sector (or the chip) back to 0xFF. A write without erase therefore shows up on verify.
namespace tobrine::emu {

class FlashModel {
  public:
    FlashModel(std::uint32_t size, std::uint32_t sectorSize);

    std::uint32_t size() const { return static_cast<std::uint32_t>(bytes_.size()); }
    std::uint32_t sectorSize() const { return sectorSize_; }

    bool contains(std::uint32_t address, std::uint32_t length) const {
        return address <= bytes_.size() && length <= bytes_.size() - address;
    }
    // Both false when the range leaves the flash; nothing changes then.
    bool read(std::uint32_t address, std::span<std::uint8_t> out) const;
    bool program(std::uint32_t address, std::span<const std::uint8_t> data);
    // Erases the sector that holds address.
    bool eraseSector(std::uint32_t address);
    void eraseAll();

    std::span<const std::uint8_t> bytes() const { return bytes_; }

    // The state file is the raw flash image; a file of another size is not taken.
    bool load(const std::filesystem::path& file);
    bool save(const std::filesystem::path& file) const;

  private:
    std::vector<std::uint8_t> bytes_;
    std::uint32_t sectorSize_;
};

}  // namespace tobrine::emu
