/*
 * Reads and checks firmware update files and turns their HEX text into boot-loader records. A
 * table of byte positions maps the 16-byte header onto FirmwareHeader, and withField lets that one
 * table drive both parsing and building. checkFirmwareFile checks in order: it reads the file up
 * to a size limit, parses the header and checks its signature, and from major version 3 also
 * checks the info length and the board target against the device. It then checks the text after
 * the header line by line and parses it into records to confirm that it holds program rows. Both
 * the check and microchipBootRecords cut the text at a comment trailer through firmwareText.
 */
#include "link/firmware_update.h"

#include "common/field_layout.h"
#include "common/file_io.h"
#include "common/format.h"
#include "common/line_ends.h"
#include "common/translate.h"
#include "convert/boot_record.h"
#include "convert/microchip_hex_format.h"
#include "link/firmware_text_check.h"

namespace tobrine::link {
namespace {

// There is one value per header area, in byte order. The static_assert below checks the table
// against kFirmwareHeaderSize.
enum class HeaderField : std::uint8_t {
    Signature,
    Version,
    Build,
    InfoLength,
    BoardTargetId,
    BoardVariant,
    Unnamed,  // written as 0, not interpreted
};

using F = HeaderField;

// Numbers are little-endian.
// clang-format off
constexpr common::LeFieldPlace<HeaderField> kHeaderFields[] = {
    {F::Signature, 0, 2},
    {F::Version, 2, 1},
    {F::Build, 3, 4},
    {F::InfoLength, 7, 1},
    {F::BoardTargetId, 8, 2},
    {F::BoardVariant, 10, 1},
    {F::Unnamed, 11, 5},
};
// clang-format on
static_assert(common::coversExactly<HeaderField>(kHeaderFields, kFirmwareHeaderSize));

// One accessor for building and parsing; const-ness follows the header.
template <typename Header, typename Use>
void withField(Header& h, HeaderField field, Use use) {
    // Every area except Unnamed maps to one FirmwareHeader member. For Unnamed the use callback is
    // never called, so parsing stores nothing for it.
    switch (field) {
        case F::Signature:
            return use(h.signature);
        case F::Version:
            return use(h.version);
        case F::Build:
            return use(h.build);
        case F::InfoLength:
            return use(h.infoLength);
        case F::BoardTargetId:
            return use(h.boardTargetId);
        case F::BoardVariant:
            return use(h.boardVariant);
        case F::Unnamed:
            return;
    }
}

}  // namespace

FirmwareHeader parseFirmwareHeader(std::span<const std::uint8_t, kFirmwareHeaderSize> bytes) {
    FirmwareHeader h;
    // The lambda hands each table entry's member to the field reader. With little-endian numbers,
    // the signature bytes 0x70 0x91 read as 0x9170, which is kFirmwareSignature.
    common::readLeFields<HeaderField>(
        kHeaderFields, bytes, h, [](auto& r, HeaderField f, auto use) { withField(r, f, use); });
    return h;
}

std::array<std::uint8_t, kFirmwareHeaderSize> buildFirmwareHeader(const FirmwareHeader& header) {
    // Zero-filled, so the five uninterpreted bytes, which withField never hands out, come out as
    // 0.
    std::array<std::uint8_t, kFirmwareHeaderSize> bytes{};
    common::writeLeFields<HeaderField>(
        kHeaderFields, header, bytes,
        [](auto& r, HeaderField f, auto use) { withField(r, f, use); });
    return bytes;
}

std::optional<FirmwareJob> checkFirmwareFile(const std::filesystem::path& path,
                                             const DeviceInfo& device, common::MessageSink& sink) {
    // Per the header's limit, a file above kLargestFirmwareFile is not read and fails here like a
    // file that can't be opened.
    const auto file = common::readFile(path, nullptr, kLargestFirmwareFile);
    if (!file) {
        sink.error(common::translate("FirmwareUpdate", "Failed to open firmware file"));
        return std::nullopt;
    }
    // A file shorter than its header can't carry the signature either.
    if (file->size() < kFirmwareHeaderSize) {
        sink.error(common::translate(
            "FirmwareUpdate", "Invalid Firmware File Format!\nPlease verify firmware filename"));
        return std::nullopt;
    }
    // The size check above guarantees that the first 16 bytes exist for this fixed-size span.
    const FirmwareHeader h = parseFirmwareHeader(
        std::span<const std::uint8_t, kFirmwareHeaderSize>(file->data(), kFirmwareHeaderSize));
    if (h.signature != kFirmwareSignature) {
        sink.error(common::translate(
            "FirmwareUpdate", "Invalid Firmware File Format!\nPlease verify firmware filename"));
        return std::nullopt;
    }
    // The high nibble is the major version: a version byte of 0x31 is 3.1 and gets these checks,
    // while 0x25 skips them.
    if ((h.version >> 4) >= 3) {
        if (h.infoLength > kMaxFirmwareInfoLength) {
            sink.error(common::translate(
                "FirmwareUpdate",
                "Invalid Firmware Info Length!\nPlease verify firmware filename"));
            return std::nullopt;
        }
        // A device in its loader has reported nothing of itself, so only a running device's board
        // target and variant are compared.
        if (!device.inLoader &&
            (h.boardTargetId != device.boardTargetId || h.boardVariant != device.boardVariant)) {
            sink.error(common::translate(
                "FirmwareUpdate",
                "Invalid Firmware File Target!\nPlease verify firmware filename"));
            return std::nullopt;
        }
    }
    // Everything after the 16 header bytes is HEX text; the check and the record parse both work
    // on this span.
    const auto rows = std::span<const std::uint8_t>(*file).subspan(kFirmwareHeaderSize);
    if (const auto problem = checkFirmwareText(rows)) {
        sink.error(firmwareTextMessage(*problem));
        return std::nullopt;
    }
    // Only a file with program rows is an update: one holding its header alone (or an end
    // record) would report success after sending nothing.
    const std::uint8_t variant = device.inLoader ? h.boardVariant : device.boardVariant;
    std::vector<std::vector<std::uint8_t>> records;
    // A parse failure falls through to the job. Only a successful parse that yields no program row
    // is refused here.
    if (result::succeeded(microchipBootRecords(rows, variant, records)) &&
        !holdsProgramRows(records)) {
        sink.error(common::translate(
            "FirmwareUpdate", "Invalid Firmware File Format!\nThe file holds no program data"));
        return std::nullopt;
    }
    return FirmwareJob{path, path.filename().string(), h.version, h.build, variant};
}

std::string firmwareUpdateQuestion(const DeviceInfo& device) {
    if (device.inLoader)
        return common::translate("FirmwareUpdate", kDeviceInLoader) +
               common::translate("FirmwareUpdate", ".\n\nDo you want to update firmware now?");
    std::string text =
        common::translatePattern("FirmwareUpdate",
                                 "Current firmware version is %d.%d (Build %4d)!\n")
            .fill(device.majorVersion(), device.minorVersion(), static_cast<int>(device.build));
    // A version byte of exactly 0xFF adds the DIP switch warning between the version line and the
    // question.
    if (device.firmwareVersion == 0xFF)
        text += common::translate(
            "FirmwareUpdate",
            "WARNING: Invalid firmware version!\n\t   Please verify DIP Switch setting.\n");
    text += common::translate("FirmwareUpdate", "\nDo you want to update firmware now?");
    return text;
}

bool holdsProgramRows(const std::vector<std::vector<std::uint8_t>>& records) {
    // A record's first byte gives its kind; empty records are passed over rather than read.
    for (const auto& record : records)
        if (!record.empty() && record.front() == convert::kBootProgramRow) return true;
    return false;
}

std::span<const std::uint8_t> firmwareText(std::span<const std::uint8_t> hexText) {
    const std::string_view text(reinterpret_cast<const char*>(hexText.data()), hexText.size());
    common::LineSplitter lines(text);
    std::string_view line;
    while (lines.next(line)) {
        // The returned span ends just before the ';' line, measured by that line's offset into the
        // text. Line ends before it stay in the span, and a ';' line first gives an empty span.
        if (!line.empty() && line.front() == ';')
            return hexText.first(static_cast<std::size_t>(line.data() - text.data()));
    }
    return hexText;
}

result::Code microchipBootRecords(std::span<const std::uint8_t> hexText, std::uint8_t boardVariant,
                                  std::vector<std::vector<std::uint8_t>>& records) {
    // The map is made for the board variant whose row size the blocks take. parse gets the line
    // limit, and records is assigned only after a successful parse, so the caller's vector is
    // untouched on failure.
    auto map = convert::CHexMicrochipFormat::forBoardVariant(boardVariant);
    const result::Code parsed = map.parse(firmwareText(hexText), kFirmwareLineLimit);
    if (!result::succeeded(parsed)) return parsed;
    records = map.bootLoaderRecords();
    return result::kSuccess;
}

}  // namespace tobrine::link
