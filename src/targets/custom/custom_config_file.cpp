/*
 * Reads, checks and writes custom target configuration files. Loading first goes through
 * readCustomTargetFile, which caps the read and reports open or read failures. The I2C or SPI
 * FromBytes function then checks the common block header against the expected codes, followed by
 * the version and the exact size. I2C files of versions 1 and 2 are converted to version 3, and
 * every accepted I2C block has its timing counts derived before it is returned. Writing copies the
 * caller's block, stamps its headers when the size fits, and hands it to writeConfig, which
 * refuses any other size before writing atomically.
 */
#include "targets/custom/custom_config_file.h"

#include <cstdio>
#include <memory>

#include "common/file_io.h"
#include "common/format.h"
#include "common/text_field.h"
#include "common/translate.h"
#include "common/windows1252.h"
#include "targets/custom/i2c_memory_block.h"
#include "targets/i2c_parameter_block.h"
#include "targets/spi_flash_block.h"
#include "targets/target_block_header.h"

namespace tobrine::targets {

namespace {

// Shared tail of both writers. The size test comes before any file work, so a wrong-sized block
// leaves the old file untouched, and error is filled only when the caller passed one.
bool writeConfig(const std::filesystem::path& path, std::vector<std::uint8_t> block,
                 std::size_t expectedSize, std::string* error) {
    if (block.size() != expectedSize) {
        if (error)
            *error = common::translatePattern("Targets", "a configuration block must be %zu bytes")
                         .fill(expectedSize);
        return false;
    }
    return common::writeFileAtomically(path, block, error);
}

std::optional<std::vector<std::uint8_t>> readCustomTargetFile(const std::filesystem::path& path,
                                                              common::MessageSink& sink) {
    // An empty path is refused with its own message before any attempt to open it.
    if (path.empty()) {
        sink.error(common::translate("Targets", "Please specify Target file name"));
        return std::nullopt;
    }
    // A block's length field is 16 bits: reading one byte past that is enough for the length
    // check to refuse a larger file, without loading whatever large file was named.
    constexpr std::size_t kReadLimit = 0x10000;
    // Opened only as a regular file: a FIFO put in its place can't block the open.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(common::openRegularFileStream(path),
                                                               &std::fclose);
    // One byte more than the limit is requested. A file of exactly 0x10000 bytes is read whole,
    // while anything longer yields 0x10001 bytes, which no 16-bit length field can match.
    std::vector<std::uint8_t> bytes(kReadLimit + 1);
    // A null stream reads nothing. A short read at end of file is not treated as an error; only
    // ferror is.
    const std::size_t read = file ? std::fread(bytes.data(), 1, bytes.size(), file.get()) : 0;
    if (!file || std::ferror(file.get()) != 0) {
        sink.error(
            common::translatePattern("Targets", "Failed to open file %s").fill(path.c_str()));
        return std::nullopt;
    }
    // Trimmed to the bytes actually read. An empty file gives an empty vector, which is left to
    // the header check.
    bytes.resize(read);
    return bytes;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> loadI2cCustomTarget(TargetCodes expected,
                                                             const std::filesystem::path& path,
                                                             common::MessageSink& sink) {
    auto file = readCustomTargetFile(path, sink);
    // A read failure has already reported its message, so nothing more is added here; the bytes
    // are moved into the checker.
    return file ? i2cCustomTargetFromBytes(expected, std::move(*file), sink) : std::nullopt;
}

std::optional<std::vector<std::uint8_t>> loadSpiCustomTarget(TargetCodes expected,
                                                             const std::filesystem::path& path,
                                                             common::MessageSink& sink) {
    auto file = readCustomTargetFile(path, sink);
    return file ? spiCustomTargetFromBytes(expected, std::move(*file), sink) : std::nullopt;
}

std::optional<std::vector<std::uint8_t>> i2cCustomTargetFromBytes(TargetCodes expected,
                                                                  std::vector<std::uint8_t> bytes,
                                                                  common::MessageSink& sink) {
    if (!checkTargetBlockHeader(bytes, expected, sink)) return std::nullopt;
    // The header check made the length field equal to the file's size.
    const std::size_t length = bytes.size();
    // Reports the actual and wanted sizes, e.g. a version 2 file of 90 bytes gives size:90:91.
    // Returning nullopt from the lambda lets each case hand back its result directly.
    auto refuseSize = [&](int version, std::size_t wanted, const char* kind) {
        sink.error(common::translatePattern(
                       "Targets", "Invalid %s Target Custom config file format v%d (size:%d:%d)!")
                       .fill(kind, version, static_cast<int>(length), static_cast<int>(wanted)));
        return std::nullopt;
    };

    std::vector<std::uint8_t> block;
    switch (const std::uint16_t version = targetBlockVersion(bytes)) {
        case 1:
        case 2: {
            // Versions 1 and 2 differ in size and field layout; the conversion picks its layout
            // from the same version number.
            const std::size_t wanted = version == 1 ? kI2cV1Size : kI2cV2Size;
            if (length != wanted) return refuseSize(version, wanted, "I2C");
            block = convertI2cToV3(bytes, version, expected);
            break;
        }
        case 3:
            // A version 3 file is used as it stands. Its message uses a different kind word from
            // the older formats.
            if (length != kI2cBlockSize) return refuseSize(3, kI2cBlockSize, "Flash/EEPROM");
            block = std::move(bytes);
            break;
        default:
            sink.error(common::translate("Targets", "Unsupported I2C configuration file version!"));
            return std::nullopt;
    }
    // Runs for converted and native blocks alike. The high and low counts are always rewritten,
    // while the other four counts are rewritten only when their time exceeds 210 ns.
    deriveI2cTimingCounts(std::span(block).subspan(kI2cParamOffset, i2c_parameter_block::kSize));
    return block;
}

std::optional<std::vector<std::uint8_t>> spiCustomTargetFromBytes(TargetCodes expected,
                                                                  std::vector<std::uint8_t> bytes,
                                                                  common::MessageSink& sink) {
    if (!checkTargetBlockHeader(bytes, expected, sink)) return std::nullopt;
    // SPI has a single version, so the version test comes before the size test and gets its own
    // message.
    if (targetBlockVersion(bytes) != spi_flash_block::kVersion) {
        sink.error(common::translate("Targets", "Unsupported SPI configuration file version!"));
        return std::nullopt;
    }
    if (bytes.size() != spi_flash_block::kSize) {
        sink.error(common::translate("Targets",
                                     "Invalid SPI Target Custom config file format v1 (size)!"));
        return std::nullopt;
    }
    return bytes;
}

std::string customTargetName(const std::filesystem::path& path) {
    // Keeps only the last path component and returns the bytes of its stored form, so the folder
    // never reaches the target name.
    return common::storedName(path.filename().string()).bytes;
}

bool writeI2cConfigFile(const std::filesystem::path& path, std::span<const std::uint8_t> block,
                        std::string* error) {
    std::vector<std::uint8_t> bytes(block.begin(), block.end());
    // Headers are stamped only on a block of the right size. A wrong-sized copy passes through
    // unchanged, and writeConfig refuses it with the size message.
    if (bytes.size() == kI2cBlockSize) {
        const TargetCodes codes{Family::FlashEeprom, Device::I2c};
        writeTargetBlockHeader(bytes, kI2cBlockVersion, kI2cBlockSize, codes);
        // The parameter block at offset 36 carries its own header with the same codes, written in
        // place inside the copy.
        writeTargetBlockHeader(std::span(bytes).subspan(kI2cParamOffset),
                               i2c_parameter_block::kVersion, i2c_parameter_block::kSize, codes);
    }
    return writeConfig(path, std::move(bytes), kI2cBlockSize, error);
}

bool writeSpiConfigFile(const std::filesystem::path& path, std::span<const std::uint8_t> block,
                        std::string* error) {
    std::vector<std::uint8_t> bytes(block.begin(), block.end());
    if (bytes.size() == spi_flash_block::kSize)
        writeTargetBlockHeader(bytes, spi_flash_block::kVersion, spi_flash_block::kSize,
                               {Family::FlashEeprom, Device::Spi});
    return writeConfig(path, std::move(bytes), spi_flash_block::kSize, error);
}

}  // namespace tobrine::targets
