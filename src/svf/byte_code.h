#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// The player's byte code: one record per statement, opcode written twice, numbers big-endian,
// the whole buffer closed by two zero bytes.
namespace tobrine::svf {

enum class Opcode : std::uint8_t {
    EndDr = 1,
    EndIr = 2,
    Frequency = 3,
    Hdr = 4,
    Hir = 5,
    Sdr = 6,
    Sir = 7,
    Tdr = 8,
    Tir = 9,
    State = 10,
    Runtest = 11,
    Trst = 12,
};

// The six scan commands, each with its own remembered values.
enum class ScanCommand { Hdr, Hir, Sdr, Sir, Tdr, Tir };
inline constexpr std::size_t kScanCommandCount = 6;

struct ScanCommandInfo {
    ScanCommand command;
    Opcode opcode;
    const char* name;
};
inline constexpr ScanCommandInfo kScanCommands[kScanCommandCount] = {
    {ScanCommand::Hdr, Opcode::Hdr, "HDR"}, {ScanCommand::Hir, Opcode::Hir, "HIR"},
    {ScanCommand::Sdr, Opcode::Sdr, "SDR"}, {ScanCommand::Sir, Opcode::Sir, "SIR"},
    {ScanCommand::Tdr, Opcode::Tdr, "TDR"}, {ScanCommand::Tir, Opcode::Tir, "TIR"},
};
inline constexpr const ScanCommandInfo& scanCommandInfo(ScanCommand c) {
    return kScanCommands[static_cast<std::size_t>(c)];
}

// TAP state tokens (their token numbers) and the player's one-byte state codes.
struct StateCode {
    int token;
    std::uint8_t code;
};
inline constexpr StateCode kStateCodes[] = {
    {268, 0x88}, {269, 0x08},  // RESET, IDLE
    {301, 0x42}, {302, 0x06}, {303, 0x0A}, {304, 0x02}, {305, 0x62}, {306, 0x26}, {307, 0x16},
    {308, 0x41}, {309, 0x05}, {310, 0x09}, {311, 0x01}, {312, 0x61}, {313, 0x25}, {314, 0x15},
};
// 0 for a token that names no state.
std::uint8_t stateCode(int token);
inline constexpr std::uint8_t kIdleCode = 0x08;

// Sizes of the records that carry data, as a function of the bit length.
inline constexpr std::uint64_t fieldBytes(std::uint64_t bits) {
    return (bits + 7) / 8;
}
std::uint64_t scanRecordSize(std::uint64_t bits, bool withTdo);

// Appends records to a caller-sized buffer, or only counts them when there is no buffer.
// Writes never go past the buffer: a buffer too small for what is emitted leaves overflowed()
// set, and the size keeps counting so the caller sees the mismatch.
class ByteWriter {
  public:
    ByteWriter() = default;  // counting only
    explicit ByteWriter(std::span<std::uint8_t> buffer) : buffer_(buffer), filling_(true) {}

    bool filling() const { return filling_; }
    std::uint64_t size() const { return size_; }
    bool overflowed() const { return overflowed_; }

    void put8(std::uint8_t value);
    void putOpcode(Opcode op);
    void put32(std::uint32_t value);
    void putZeros(std::uint64_t count);
    // Hexadecimal digits (no leading zeros needed), right-aligned in `bytes` bytes, most
    // significant byte first. The caller has made sure they fit.
    void putHex(std::string_view digits, std::uint64_t bytes);
    // `digits` F digits right-aligned in `bytes` bytes.
    void putAllOnes(std::uint64_t digits, std::uint64_t bytes);

  private:
    std::uint8_t* reserve(std::uint64_t count);

    std::span<std::uint8_t> buffer_;
    bool filling_ = false;
    bool overflowed_ = false;
    std::uint64_t size_ = 0;
};

}  // namespace tobrine::svf
