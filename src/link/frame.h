#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "common/result_codes.h"

// The 16-byte command frame, the one table of the seven frame commands, the one framing
// function and the one reply checker.
//
//   byte 0      command code 1..7
//   byte 1..2   signature 0x01 0x89
//   byte 3..6   flash address, little-endian
//   byte 7..10  length in bytes, little-endian
//   byte 11     status: 1 in a request (0 for Start firmware update); in a reply 1 = success
//   byte 12..15 zero
namespace tobrine::link {

inline constexpr std::size_t kFrameHeaderSize = 16;
inline constexpr std::size_t kMaxFrameData = 1024;
inline constexpr std::uint8_t kSignature0 = 0x01;
inline constexpr std::uint8_t kSignature1 = 0x89;
inline constexpr std::size_t kStatusOffset = 11;
inline constexpr std::uint8_t kStatusOk = 1;

enum class Command : std::uint8_t {
    StartFirmwareUpdate = 1,
    Read = 2,
    Program = 3,
    EraseSector = 4,
    EraseAll = 5,
    GetDeviceInfo = 6,
    SetFirmwareVersion = 7,
};

// How the reply is waited for: a standard read, or polls for a queued header first (the erase
// commands, which take their time in the device).
enum class ReplyWait { Standard, ErasePolls };

struct CommandRow {
    Command command;
    std::string_view name;
    std::uint8_t requestStatus;
    ReplyWait wait;
    unsigned erasePolls;  // polls of 50 ms before the reply must be queued
    result::Code writeFailed;
    result::Code timedOut;  // only for ErasePolls
    result::Code noReply;
    result::Code badStatus;
};

inline constexpr CommandRow kCommands[] = {
    {Command::StartFirmwareUpdate, "Start firmware update", 0, ReplyWait::Standard, 0,
     result::kStartFirmwareWriteFailed, 0, result::kStartFirmwareNoReply,
     result::kStartFirmwareBadStatus},
    {Command::Read, "Read", 1, ReplyWait::Standard, 0, result::kReadWriteFailed, 0,
     result::kReadNoReply, result::kReadBadStatus},
    {Command::Program, "Program", 1, ReplyWait::Standard, 0, result::kProgramWriteFailed, 0,
     result::kProgramNoReply, result::kProgramBadStatus},
    {Command::EraseSector, "Erase sector", 1, ReplyWait::ErasePolls, 100,
     result::kEraseSectorWriteFailed, result::kEraseSectorTimeout, result::kEraseSectorNoReply,
     result::kEraseSectorBadStatus},
    {Command::EraseAll, "Erase all", 1, ReplyWait::ErasePolls, 3000, result::kEraseAllWriteFailed,
     result::kEraseAllTimeout, result::kEraseAllNoReply, result::kEraseAllBadStatus},
    {Command::GetDeviceInfo, "Get device information", 1, ReplyWait::Standard, 0,
     result::kDeviceInfoWriteFailed, 0, result::kDeviceInfoNoReply, result::kDeviceInfoBadStatus},
    {Command::SetFirmwareVersion, "Set firmware version", 1, ReplyWait::Standard, 0,
     result::kSetFirmwareWriteFailed, 0, result::kSetFirmwareNoReply,
     result::kSetFirmwareBadStatus},
};

const CommandRow& commandRow(Command command);
// nullptr for a byte that is no command.
const CommandRow* findCommand(std::uint8_t code);

struct FrameHeader {
    std::uint8_t command = 0;
    std::uint32_t address = 0;
    std::uint32_t length = 0;
    std::uint8_t status = 0;
    bool signatureOk = false;
};

// Clears out and fills it with the header followed by payload.
void buildFrame(std::vector<std::uint8_t>& out, std::uint8_t command, std::uint32_t address,
                std::uint32_t length, std::uint8_t status,
                std::span<const std::uint8_t> payload = {});

// Reads the fields of a 16-byte header (caller guarantees the size).
FrameHeader parseFrameHeader(std::span<const std::uint8_t> header);

// Success when the reply's status byte is 1, else the command's bad-status code.
result::Code checkReply(const CommandRow& row, std::span<const std::uint8_t> reply);

}  // namespace tobrine::link
