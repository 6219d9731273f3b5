/*
 * Builds and reads the 16-byte command frames and finds each command's row in the command table.
 * buildFrame writes a request, parseFrameHeader splits a received header into its fields, and
 * checkReply turns a reply's status byte into a result code.
 */
#include "link/frame.h"

#include "common/byte_order.h"

namespace tobrine::link {

const CommandRow& commandRow(Command command) {
    // Each Command enumerator has a row in kCommands, so this lookup finds one.
    return *findCommand(static_cast<std::uint8_t>(command));
}

const CommandRow* findCommand(std::uint8_t code) {
    for (const auto& row : kCommands)
        if (static_cast<std::uint8_t>(row.command) == code) return &row;
    return nullptr;
}

void buildFrame(std::vector<std::uint8_t>& out, std::uint8_t command, std::uint32_t address,
                std::uint32_t length, std::uint8_t status, std::span<const std::uint8_t> payload) {
    out.assign(kFrameHeaderSize, 0);
    out[0] = command;
    out[1] = kSignature0;
    out[2] = kSignature1;
    common::putLe32(&out[3], address);
    common::putLe32(&out[7], length);
    out[kStatusOffset] = status;
    out.insert(out.end(), payload.begin(), payload.end());
}

FrameHeader parseFrameHeader(std::span<const std::uint8_t> header) {
    FrameHeader h;
    h.command = header[0];
    h.signatureOk = header[1] == kSignature0 && header[2] == kSignature1;
    h.address = common::getLe32(&header[3]);
    h.length = common::getLe32(&header[7]);
    h.status = header[kStatusOffset];
    return h;
}

result::Code checkReply(const CommandRow& row, std::span<const std::uint8_t> reply) {
    // A reply of 11 bytes or fewer has no status byte, so it counts as a bad status too.
    if (reply.size() <= kStatusOffset || reply[kStatusOffset] != kStatusOk) return row.badStatus;
    return result::kSuccess;
}

}  // namespace tobrine::link
