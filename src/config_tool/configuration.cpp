/*
 * Turns .pcfg files into Configuration objects and back, and writes a commented text export.
 * readConfiguration checks the file's size on disk, reads it and passes the bytes to
 * configurationFromBytes. That function checks the header against the interface, converts older
 * I2C records, and copies each field into the parameter list through readParameters. recordBytes
 * goes the other way: it writes every parameter into a copy of the record before
 * writeConfiguration hands the bytes to the interface's file writer. The header checks here read a
 * 16-bit magic at byte 2, the 16-bit length at byte 4, and the family and device codes at bytes 6
 * and 7.
 */
#include "config_tool/configuration.h"

#include <algorithm>
#include <system_error>

#include "common/byte_order.h"
#include "common/file_io.h"
#include "common/format.h"
#include "common/text_field.h"
#include "common/translate.h"
#include "config_tool/entry.h"
#include "targets/custom/custom_config_file.h"

namespace tobrine::config_tool {

namespace {

using common::getLe16;

// A block's length field is 16 bits, so anything larger is refused without reading it.
constexpr std::uintmax_t kLargestFile = 0xFFFF;

// The configurator's own texts for one interface.
struct ReadMessages {
    const char* openFailed;
    const char* badMagic;
    const char* badFamily;
    const char* badDevice;
    const char* badLength;
    const char* badVersion;
};

// Plain source texts: each is passed through common::translate with the "Configuration" context
// only when it is reported.
constexpr ReadMessages kI2cMessages{
    TOBRINE_TRANSLATE_NOOP("Configuration", "Failed to open I2C config file"),
    TOBRINE_TRANSLATE_NOOP("Configuration", "Invalid I2C Config File (id)!"),
    TOBRINE_TRANSLATE_NOOP("Configuration", "Invalid I2C Config File (targetdev)!"),
    TOBRINE_TRANSLATE_NOOP("Configuration", "Invalid I2C Config File (iftype)!"),
    TOBRINE_TRANSLATE_NOOP("Configuration", "Invalid I2C Config length!"),
    TOBRINE_TRANSLATE_NOOP("Configuration", "Unsupport I2C Custom target configuration version!")};
constexpr ReadMessages kSpiMessages{
    TOBRINE_TRANSLATE_NOOP("Configuration", "Failed to open SPI config file"),
    TOBRINE_TRANSLATE_NOOP("Configuration", "Invalid SPI Config File (id)!"),
    TOBRINE_TRANSLATE_NOOP("Configuration", "Invalid SPI Config File (targetdev)!"),
    TOBRINE_TRANSLATE_NOOP("Configuration", "Invalid SPI Config File (iftype)!"),
    TOBRINE_TRANSLATE_NOOP("Configuration", "Invalid SPI Config length!"),
    TOBRINE_TRANSLATE_NOOP("Configuration", "Unsuported SPI Header Version!")};

const ReadMessages& messagesFor(ConfigInterface interface) {
    return interface == ConfigInterface::I2c ? kI2cMessages : kSpiMessages;
}

// Every configuration belongs to the FlashEeprom family; only the device code differs between the
// two interfaces.
targets::TargetCodes codesFor(ConfigInterface interface) {
    return {targets::Family::FlashEeprom,
            interface == ConfigInterface::I2c ? targets::Device::I2c : targets::Device::Spi};
}

// The record size a file of this version must have; 0 for a version the interface refuses.
std::size_t expectedFileSize(ConfigInterface interface, std::uint16_t version) {
    // SPI accepts only its single block version.
    if (interface == ConfigInterface::Spi)
        return version == targets::spi_flash_block::kVersion ? targets::spi_flash_block::kSize : 0;
    // I2C accepts versions 1, 2 and the current block version, each needing its own exact size;
    // version 1, for example, must be exactly kI2cV1Size bytes long.
    switch (version) {
        case 1:
            return targets::kI2cV1Size;
        case 2:
            return targets::kI2cV2Size;
        case targets::kI2cBlockVersion:
            return targets::kI2cBlockSize;
        default:
            return 0;
    }
}

// Reads size bytes as little-endian, walking from the last byte down: bytes 34 12 with size 2 give
// 0x12, then 0x1234.
std::uint32_t getLe(const std::uint8_t* at, unsigned size) {
    std::uint32_t value = 0;
    for (unsigned i = size; i-- > 0;) value = value << 8 | at[i];
    return value;
}

// Writes the low size bytes of value, least significant first, and drops any higher bytes: 0x12345
// in a 2-byte field stores 45 23.
void putLe(std::uint8_t* at, unsigned size, std::uint32_t value) {
    for (unsigned i = 0; i < size; ++i, value >>= 8) at[i] = static_cast<std::uint8_t>(value);
}

// Fills each parameter from its row's offset in the record; the record must already reach as far
// as every row does.
void readParameters(Configuration& configuration) {
    for (Parameter& p : configuration.parameters) {
        const ParameterRow& row = *p.row;
        const std::uint8_t* at = configuration.record.data() + row.offset;
        switch (row.type) {
            case ParamType::Hex:
            case ParamType::Decimal:
            case ParamType::List:
                p.value = getLe(at, row.size);
                break;
            case ParamType::String:
                // Only size - 1 bytes of a string field are read, so a 9-byte row yields at most 8
                // characters.
                p.text = common::getTextField({at, row.size - 1u});
                break;
            case ParamType::HexBytes:
                p.bytes.assign(at, at + row.size);
                break;
        }
        // Mirrors what acceptEntry does after an edit: accepted copies value, and set marks the
        // parameter as holding a value.
        p.accepted = p.value;
        p.set = true;
    }
}

}  // namespace

std::vector<std::uint8_t> Configuration::recordBytes() const {
    // Starts from the stored record so that bytes no parameter covers are kept, then pads it with
    // zeros or cuts it to the interface's record size.
    std::vector<std::uint8_t> bytes = record;
    bytes.resize(recordSize(interface), 0);
    for (const Parameter& p : parameters) {
        const ParameterRow& row = *p.row;
        std::uint8_t* at = bytes.data() + row.offset;
        switch (row.type) {
            case ParamType::Hex:
            case ParamType::Decimal:
            case ParamType::List:
                putLe(at, row.size, p.storedValue());
                break;
            case ParamType::String:
                // Writes across the full row size, where reading took size - 1 bytes.
                common::putTextField({at, row.size}, p.text);
                break;
            case ParamType::HexBytes:
                // The field is cleared first, so a shorter byte list leaves zeros after it; a
                // longer one is cut to the field.
                std::fill_n(at, row.size, 0);
                std::copy_n(p.bytes.begin(), std::min<std::size_t>(p.bytes.size(), row.size), at);
                break;
        }
    }
    return bytes;
}

std::uint16_t Configuration::headerVersion() const {
    // Reading converts every I2C file to the current version; SPI has only one.
    return interface == ConfigInterface::I2c ? targets::kI2cBlockVersion
                                             : targets::spi_flash_block::kVersion;
}

Configuration newConfiguration(ConfigInterface interface) {
    // Starts from a zeroed record of the interface's size, with the default parameter table.
    return {interface, defaultParameters(interface),
            std::vector<std::uint8_t>(recordSize(interface), 0)};
}

std::optional<OpenedConfiguration> readConfiguration(ConfigInterface interface,
                                                     const std::filesystem::path& path,
                                                     common::MessageSink& sink) {
    const ReadMessages& texts = messagesFor(interface);
    std::error_code ec;
    // The size is checked before reading, so an oversized file is never loaded; a failure to get
    // the size is reported as the file failing to open.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        sink.error(common::translate("Configuration", texts.openFailed));
        return std::nullopt;
    }
    if (size > kLargestFile) {
        sink.error(common::translate("Configuration", texts.badLength));
        return std::nullopt;
    }
    auto bytes = common::readFile(path);
    if (!bytes) {
        sink.error(common::translate("Configuration", texts.openFailed));
        return std::nullopt;
    }
    return configurationFromBytes(interface, std::move(*bytes), sink);
}

std::optional<ConfigInterface> configurationInterfaceOf(const std::filesystem::path& path) {
    std::error_code ec;
    // Any failure to stat or size the file leaves ec set and counts as not a configuration file.
    if (!std::filesystem::is_regular_file(path, ec) ||
        std::filesystem::file_size(path, ec) > kLargestFile || ec)
        return std::nullopt;
    const auto file = common::readFile(path);
    // Only the magic and the two code bytes are looked at; length and version are left to
    // configurationFromBytes.
    if (!file || file->size() < targets::kTargetBlockHeaderSize ||
        getLe16(&(*file)[2]) != targets::kTargetBlockMagic)
        return std::nullopt;
    for (const ConfigInterface interface : {ConfigInterface::I2c, ConfigInterface::Spi}) {
        const targets::TargetCodes codes = codesFor(interface);
        // I2C is tried first; a file whose codes match neither interface gives nothing.
        if ((*file)[6] == targets::code(codes.family) && (*file)[7] == targets::code(codes.device))
            return interface;
    }
    return std::nullopt;
}

std::optional<OpenedConfiguration> configurationFromBytes(ConfigInterface interface,
                                                          std::vector<std::uint8_t> file,
                                                          common::MessageSink& sink) {
    const ReadMessages& texts = messagesFor(interface);
    auto refuse = [&](const char* text) -> std::optional<OpenedConfiguration> {
        sink.error(common::translate("Configuration", text));
        return std::nullopt;
    };
    // A file too short for a header is refused before any header byte is read.
    if (file.size() < targets::kTargetBlockHeaderSize) return refuse(texts.badLength);
    const std::uint16_t version = targets::targetBlockVersion(file);
    const std::size_t wanted = expectedFileSize(interface, version);
    // SPI files name a wrong version before anything else; I2C ones after their length.
    if (interface == ConfigInterface::Spi && wanted == 0) return refuse(texts.badVersion);

    const targets::TargetCodes codes = codesFor(interface);
    // The checks run in this order: magic, family, device, the length field against the real size,
    // the version, then the size the version needs. The first failure decides the message, so a
    // 0x0150-byte file must also say 0x0150 at bytes 4 and 5.
    if (getLe16(&file[2]) != targets::kTargetBlockMagic) return refuse(texts.badMagic);
    if (file[6] != targets::code(codes.family)) return refuse(texts.badFamily);
    if (file[7] != targets::code(codes.device)) return refuse(texts.badDevice);
    if (getLe16(&file[4]) != file.size()) return refuse(texts.badLength);
    if (wanted == 0) return refuse(texts.badVersion);
    if (file.size() != wanted) return refuse(texts.badLength);

    OpenedConfiguration opened;
    opened.fileSize = file.size();
    Configuration& configuration = opened.configuration;
    configuration.interface = interface;
    configuration.parameters = defaultParameters(interface);
    // Older I2C records are converted so the record matches the current version that headerVersion
    // reports; SPI records and current I2C records are kept as read.
    if (interface == ConfigInterface::I2c && version != targets::kI2cBlockVersion)
        configuration.record = targets::convertI2cToV3(file, version, codes);
    else
        configuration.record = std::move(file);
    readParameters(configuration);
    return opened;
}

std::optional<std::size_t> writeConfiguration(const Configuration& configuration,
                                              const std::filesystem::path& path,
                                              std::string* error) {
    // recordBytes folds every parameter into the record before writing.
    const std::vector<std::uint8_t> bytes = configuration.recordBytes();
    const bool written = configuration.interface == ConfigInterface::I2c
                             ? targets::writeI2cConfigFile(path, bytes, error)
                             : targets::writeSpiConfigFile(path, bytes, error);
    // The count reported is the record's size, the same bytes the writer was handed.
    return written ? std::optional(bytes.size()) : std::nullopt;
}

// After a fixed header, each parameter becomes a comment line with its prompt and a line with its
// value. List values also add their index, so choice 2 adds " (2)".
std::string exportText(const Configuration& configuration) {
    const bool i2c = configuration.interface == ConfigInterface::I2c;
    std::string text =
        "; ===================================================================\n"
        "; Company: Tarvelon Corp.\n";
    text += i2c ? "; This file includes I2C configuration exported from\n"
                : "; This file includes SPI configuration exported from\n";
    text +=
        "; TobrineConfig utility.\n"
        "; Target: FLASH/EEPROM\n";
    text += i2c ? "; Iftype: I2C\n" : "; Iftype: SPI\n";
    text += common::format("; Header: %d\n", configuration.headerVersion());
    text += "; ===================================================================\n";
    for (const Parameter& p : configuration.parameters) {
        text += ";";
        text += p.row->prompt;
        text += "\n";
        text += valueText(p);
        if (p.row->type == ParamType::List) text += common::format(" (%u)", p.value);
        text += "\n";
    }
    return text;
}

bool exportConfiguration(const Configuration& configuration, const std::filesystem::path& path,
                         common::MessageSink& sink) {
    const std::string text = exportText(configuration);
    // The text goes out as its raw bytes, with no conversion.
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    if (!common::writeFileAtomically(path, bytes)) {
        sink.error(common::translate("Configuration", "Failed to open file"));
        return false;
    }
    sink.information(
        common::translatePattern("Configuration", "Target device configuration is exported into %s")
            .fill(path.c_str()));
    return true;
}

}  // namespace tobrine::config_tool
