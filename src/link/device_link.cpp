/*
 * Runs the device's frame commands and its boot-loader block transfer over a Transport. Every
 * frame command goes through transact: commandRow gives the command's result codes and wait kind,
 * buildFrame fills frame_, stale input is purged, the frame is written, an erase command gets its
 * extra wait, and standardRead collects the header plus the expected reply data into reply_ for
 * checkReply. frame_ and reply_ are reused across calls, and sectors_ changes only on a successful
 * getDeviceInfo. The boot-loader calls skip framing and exchange raw records against one-byte
 * acknowledges.
 */
#include "link/device_link.h"

#include <algorithm>

#include "common/byte_order.h"

namespace tobrine::link {

DeviceLink::DeviceLink(Transport& transport, LinkTimeouts timeouts)
    : transport_(transport), timeouts_(timeouts) {
    // Reserving a full header plus kMaxFrameData means frames and replies up to the largest read
    // or program never reallocate these buffers.
    frame_.reserve(kFrameHeaderSize + kMaxFrameData);
    reply_.reserve(kFrameHeaderSize + kMaxFrameData);
}

bool DeviceLink::standardRead(std::span<std::uint8_t> buffer) {
    std::size_t have = 0;
    // The silence limit restarts whenever bytes arrive, so a slow but steady reply still
    // completes; only readSilence with no byte at all fails.
    while (have < buffer.size()) {
        const std::size_t n = transport_.readAvailable(buffer.subspan(have));
        if (n > 0) {
            have += n;
            continue;
        }
        if (!transport_.waitForInput(1, timeouts_.readSilence)) return false;
    }
    return true;
}

result::Code DeviceLink::transact(Command command, std::uint32_t address, std::uint32_t length,
                                  std::span<const std::uint8_t> payload,
                                  std::span<std::uint8_t> replyData) {
    const CommandRow& row = commandRow(command);
    buildFrame(frame_, static_cast<std::uint8_t>(command), address, length, row.requestStatus,
               payload);
    // Bytes left over from an earlier, failed exchange (a reply that came too late) must not
    // be taken as this command's reply.
    transport_.purge();
    if (!transport_.write(frame_)) return row.writeFailed;

    // Only ErasePolls rows get this wait, and its limit scales with the row. For example, 20 polls
    // at the default 50 ms wait up to 1000 ms for a full header.
    if (row.wait == ReplyWait::ErasePolls &&
        !transport_.waitForInput(kFrameHeaderSize, timeouts_.erasePoll * row.erasePolls))
        return row.timedOut;

    // The reply is read as exactly the header plus the data the caller expects; a command with no
    // reply data reads only the header.
    reply_.resize(kFrameHeaderSize + replyData.size());
    if (!standardRead(reply_)) return row.noReply;
    const result::Code status = checkReply(row, reply_);
    if (!result::succeeded(status)) return status;
    // Data is copied only after checkReply accepts the reply, so replyData is untouched on any
    // failure.
    std::copy(reply_.begin() + kFrameHeaderSize, reply_.end(), replyData.begin());
    return result::kSuccess;
}

result::Code DeviceLink::startFirmwareUpdate() {
    return transact(Command::StartFirmwareUpdate, 0, 0, {}, {});
}

result::Code DeviceLink::read(std::uint32_t address, std::span<std::uint8_t> data) {
    // A length the device cannot serve is refused before anything is sent.
    if (data.empty() || data.size() > kMaxFrameData) return result::kReadWriteFailed;
    return transact(Command::Read, address, static_cast<std::uint32_t>(data.size()), {}, data);
}

result::Code DeviceLink::program(std::uint32_t address, std::span<const std::uint8_t> data) {
    if (data.empty() || data.size() > kMaxFrameData) return result::kProgramWriteFailed;
    return transact(Command::Program, address, static_cast<std::uint32_t>(data.size()), data, {});
}

result::Code DeviceLink::eraseSector(std::uint32_t address) {
    return transact(Command::EraseSector, address, 0, {}, {});
}

result::Code DeviceLink::eraseAll() {
    return transact(Command::EraseAll, 0, 0, {}, {});
}

result::Code DeviceLink::getDeviceInfo(DeviceInfo& info) {
    std::array<std::uint8_t, kDeviceInfoBytes> bytes{};
    const result::Code sent = transact(Command::GetDeviceInfo, 0, 0, {}, bytes);
    if (!result::succeeded(sent)) return sent;
    const FlashGeometry* geometry = nullptr;
    const result::Code decoded = decodeDeviceInfo(bytes, info, &geometry);
    // geometry is used only when decoding succeeded; on failure the earlier sector table is kept.
    if (result::succeeded(decoded)) sectors_ = sectorTable(*geometry);
    return decoded;
}

result::Code DeviceLink::setFirmwareVersion(std::uint8_t version, std::uint32_t build) {
    // A fixed 16-byte payload: the version at byte 0, the build little-endian in bytes 1 to 4, and
    // the rest zero.
    std::array<std::uint8_t, 16> payload{};
    payload[0] = version;
    common::putLe32(&payload[1], build);
    return transact(Command::SetFirmwareVersion, 0, static_cast<std::uint32_t>(payload.size()),
                    payload, {});
}

result::Code DeviceLink::sendBootBlock(const convert::BootBlock& block) {
    return sendBootRecord(convert::bootBlockBytes(block));
}

result::Code DeviceLink::sendBootRecord(std::span<const std::uint8_t> bytes) {
    // A failed write ends at once. A missing acknowledge leads to another send, up to bootSends (5
    // by default), and any byte that does arrive decides at once.
    for (unsigned send = 0; send < timeouts_.bootSends; ++send) {
        transport_.purge();
        if (!transport_.write(bytes)) return result::kBootBlockNotAcknowledged;
        if (!transport_.waitForInput(1, timeouts_.bootAck)) continue;
        std::uint8_t ack = 0;
        // If nothing is read, ack stays 0 and the record counts as not acknowledged.
        transport_.readAvailable({&ack, 1});
        return ack == kBootAck ? result::kSuccess : result::kBootBlockNotAcknowledged;
    }
    return result::kBootBlockNotAcknowledged;
}

result::Code DeviceLink::endBootTransfer() {
    const std::uint8_t end = kBootEnd;
    // Only the write is checked.
    return transport_.write({&end, 1}) ? result::kSuccess : result::kBootBlockNotAcknowledged;
}

bool DeviceLink::loaderAnswers() {
    constexpr std::array<std::uint8_t, 4> kEmptyFirstWord{convert::kBootFirstConfigWord, 1, 0xFF,
                                                          0xFF};
    // Purging first keeps a late byte from an earlier exchange from passing as this answer.
    transport_.purge();
    if (!transport_.write(kEmptyFirstWord)) return false;
    if (!transport_.waitForInput(1, timeouts_.bootAck)) return false;
    std::uint8_t ack = 0;
    // Exactly one byte must be read, and it must equal kBootAck.
    return transport_.readAvailable({&ack, 1}) == 1 && ack == kBootAck;
}

}  // namespace tobrine::link
