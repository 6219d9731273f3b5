/*
 * Parses the host's byte stream into requests and answers them against a FlashModel, in one of two
 * modes. In frame mode each request is a framed command, sized by frameNeeds and answered by
 * answerFrame. Start firmware update switches to boot-loader mode, where bootNeeds sizes raw
 * records and handleBootBlock collects and acknowledges them until the end byte switches back.
 * Faults from the options delay, alter, cut or suppress replies on their way out. When a state
 * file is set, it carries the flash plus the mode, version and build across restarts.
 */
#include "emu/virtual_device.h"

#include <algorithm>

#include "common/byte_order.h"
#include "common/file_io.h"
#include "convert/microchip_hex_format.h"
#include "link/device_info.h"
#include "link/device_link.h"
#include "link/frame.h"

namespace tobrine::emu {

namespace {

using link::kFrameHeaderSize;
using BootMap = convert::CHexMicrochipFormat;

// Answer values for Get device information; the flash size is sent minus one, so a flashSize of
// 0x800000 goes out as 0x7FFFFF.
link::DeviceInfo infoFrom(const DeviceOptions& o, std::uint8_t version, std::uint32_t build) {
    link::DeviceInfo info;
    info.firmwareVersion = version;
    info.build = build;
    info.secondVersion = o.secondVersion;
    info.flashSizeMinusOne = o.flashSize - 1;
    info.flashId = o.reportedFlashId();
    info.boardTargetId = o.boardTargetId;
    info.boardVariant = o.boardVariant;
    return info;
}

// The request of Start firmware update: its header alone, status byte 0. Built once, as the
// boot loader compares every block it takes against it.
const std::vector<std::uint8_t>& startFrame() {
    static const std::vector<std::uint8_t> frame = [] {
        std::vector<std::uint8_t> f;
        link::buildFrame(f, static_cast<std::uint8_t>(link::Command::StartFirmwareUpdate), 0, 0,
                         link::commandRow(link::Command::StartFirmwareUpdate).requestStatus);
        return f;
    }();
    return frame;
}

// <state>.device: mode (1 = boot loader), firmware version byte, build (little-endian).
constexpr std::size_t kDeviceStateBytes = 6;

std::filesystem::path deviceStateFile(const std::string& stateFile) {
    return stateFile + ".device";
}

}  // namespace

VirtualDevice::VirtualDevice(DeviceOptions options)
    : options_(std::move(options)),
      flash_(options_.flashSize, options_.sectorSize()),
      firmwareVersion_(options_.firmwareVersion),
      build_(options_.build) {
    if (options_.stateFile.empty()) return;
    flash_.load(options_.stateFile);
    const auto state =
        common::readFile(deviceStateFile(options_.stateFile), nullptr, kDeviceStateBytes);
    // A missing or wrongly sized device file keeps frame mode and the version and build from the
    // options, though the flash was already loaded.
    if (!state || state->size() != kDeviceStateBytes) return;
    // Any first byte other than 1 means frame mode.
    mode_ = (*state)[0] == 1 ? Mode::BootLoader : Mode::Frames;
    firmwareVersion_ = (*state)[1];
    build_ = common::getLe32(&(*state)[2]);
}

bool VirtualDevice::saveState() const {
    // Without a state file there is nothing to save, and that counts as success.
    if (options_.stateFile.empty()) return true;
    std::vector<std::uint8_t> state(kDeviceStateBytes);
    state[0] = mode_ == Mode::BootLoader ? 1 : 0;
    state[1] = firmwareVersion_;
    common::putLe32(&state[2], build_);
    // The device file is written only after the flash saved, so a failed flash save leaves the
    // earlier device file in place.
    return flash_.save(options_.stateFile) &&
           common::writeFileAtomically(deviceStateFile(options_.stateFile), state);
}

// Returns the first fault in list order of this kind that is aimed at this command or at every
// command (command 0); hits() is asked only of faults whose kind and command both match.
Fault* VirtualDevice::frameFault(Fault::Kind kind, int command) {
    for (Fault& f : options_.faults)
        if (f.kind == kind && (f.command == 0 || f.command == command) && f.hits()) return &f;
    return nullptr;
}

Fault* VirtualDevice::bootFault(Fault::Kind kind) {
    for (Fault& f : options_.faults)
        if (f.kind == kind && f.hits()) return &f;
    return nullptr;
}

std::size_t VirtualDevice::frameNeeds(std::span<const std::uint8_t> input) const {
    // Too short to read a header: ask for a whole header before deciding anything.
    if (input.size() < kFrameHeaderSize) return kFrameHeaderSize;
    const link::FrameHeader h = link::parseFrameHeader(input);
    // Zero marks the head as garbage, so receive drops one byte and looks again.
    if (!h.signatureOk || link::findCommand(h.command) == nullptr) return 0;
    if (h.command == static_cast<std::uint8_t>(link::Command::Program))
        return kFrameHeaderSize + std::min<std::uint32_t>(h.length, link::kMaxFrameData);
    if (h.command == static_cast<std::uint8_t>(link::Command::SetFirmwareVersion))
        return kFrameHeaderSize + 16;
    return kFrameHeaderSize;
}

std::size_t VirtualDevice::bootNeeds(std::span<const std::uint8_t> input) const {
    // A new Start firmware update restarts the loader's session, so a failed update can be
    // repeated. No block starts like it (an empty configuration word is 01 FF FF).
    const auto& restart = startFrame();
    // A prefix of the start frame also matches, so a start frame split across two calls waits for
    // its rest instead of being read as a block.
    const std::size_t seen = std::min(input.size(), restart.size());
    if (std::equal(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(seen),
                   restart.begin()))
        return restart.size();
    // Inside a run of configuration words, the words after the first come without an opcode, three
    // bytes each: empty flag and two data bytes.
    if (configWordsSeen_ > 0 &&
        configWordsSeen_ < BootMap::bootConfigWordsForBoardVariant(options_.boardVariant))
        return 3;
    switch (input.front()) {
        case convert::kBootProgramRow:
            // Opcode, three address bytes and four bytes per instruction: a variant with 32
            // instructions per row needs 132 bytes.
            return 4 + 4 * BootMap::rowInstructionsForBoardVariant(options_.boardVariant);
        case convert::kBootEepromRow:
            return 4 + BootMap::kEepromRowBytes;
        case convert::kBootFirstConfigWord:
            // The opcode followed by the first word's three bytes.
            return 4;
        case link::kBootEnd:
            return 1;
        default:
            return 0;
    }
}

std::vector<DeviceOutput> VirtualDevice::receive(std::span<const std::uint8_t> bytes) {
    std::vector<DeviceOutput> out;
    // A disconnected device discards everything it is sent.
    if (disconnected_) return out;
    // Bytes left from an earlier call stay at the head of input_, so a request may arrive in
    // pieces.
    input_.insert(input_.end(), bytes.begin(), bytes.end());
    std::size_t used = 0;
    while (used < input_.size() && !disconnected_) {
        const std::span<const std::uint8_t> rest(input_.data() + used, input_.size() - used);
        // A further configuration word starts with its empty flag, 0 or 1: anything else ends
        // the run of words, so a host that gave up in the middle finds the loader in step.
        if (mode_ == Mode::BootLoader && configWordsSeen_ > 0 && rest.front() > 1)
            configWordsSeen_ = 0;
        // The mode is checked per request because handling one can switch it: after Start firmware
        // update the following bytes in the same buffer are read as boot blocks, and after the end
        // byte as frames again.
        const std::size_t needs = mode_ == Mode::Frames ? frameNeeds(rest) : bootNeeds(rest);
        if (needs == 0) {
            ++used;  // not the start of anything: drop a byte and look again
            continue;
        }
        // Incomplete: keep it in input_ for the next call.
        if (input_.size() - used < needs) break;
        const std::span<const std::uint8_t> request(input_.data() + used, needs);
        // In boot-loader mode a block equal to the start frame is still handled as a frame, which
        // restarts the session.
        const bool frame = mode_ == Mode::Frames || std::ranges::equal(request, startFrame());
        if (frame)
            handleFrame(request, out);
        else
            handleBootBlock(request, out);
        used += needs;
    }
    // Only consumed bytes are removed; a partial request stays for holdsPartialRequest and the
    // next receive.
    input_.erase(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(used));
    return out;
}

std::vector<std::uint8_t> VirtualDevice::answerFrame(std::span<const std::uint8_t> frame,
                                                     std::chrono::milliseconds& delay) {
    const link::FrameHeader h = link::parseFrameHeader(frame);
    std::vector<std::uint8_t> data;
    bool ok = true;
    switch (static_cast<link::Command>(h.command)) {
        // Starting an update discards the previous session's blocks, so bootBlocks holds only the
        // latest session.
        case link::Command::StartFirmwareUpdate:
            mode_ = Mode::BootLoader;
            bootBlocks_.clear();
            bootEnded_ = false;
            configWordsSeen_ = 0;
            break;
        case link::Command::Read:
            ok = h.length >= 1 && h.length <= link::kMaxFrameData;
            // The buffer is prefilled with 0xFF and left empty for a bad length; a failed flash
            // read still returns h.length bytes, with status 0.
            data.assign(ok ? h.length : 0, 0xFF);
            ok = ok && flash_.read(h.address, data);
            break;
        case link::Command::Program:
            // The payload is whatever followed the header; when the length check fails the flash
            // is not touched.
            ok = h.length >= 1 && h.length <= link::kMaxFrameData &&
                 flash_.program(h.address, frame.subspan(kFrameHeaderSize));
            break;
        case link::Command::EraseSector:
            ok = flash_.eraseSector(h.address);
            // Only the two erases set delay; every other reply keeps what the caller passed, 0 for
            // a fresh DeviceOutput.
            delay = options_.sectorEraseTime;
            break;
        case link::Command::EraseAll:
            // EraseAll always reports success.
            flash_.eraseAll();
            delay = options_.eraseAllTime;
            break;
        case link::Command::GetDeviceInfo: {
            const auto info = link::encodeDeviceInfo(infoFrom(options_, firmwareVersion_, build_));
            data.assign(info.begin(), info.end());
            break;
        }
        case link::Command::SetFirmwareVersion:
            // Only 5 of the 16 data bytes are used: the version byte, then the build
            // little-endian.
            firmwareVersion_ = frame[kFrameHeaderSize];
            build_ = common::getLe32(&frame[kFrameHeaderSize + 1]);
            break;
    }
    std::vector<std::uint8_t> reply;
    // The reply echoes the request's command, address and length; status 0 means failure.
    link::buildFrame(reply, h.command, h.address, h.length, ok ? link::kStatusOk : 0, data);
    return reply;
}

void VirtualDevice::handleFrame(std::span<const std::uint8_t> frame,
                                std::vector<DeviceOutput>& out) {
    const link::FrameHeader h = link::parseFrameHeader(frame);
    const int command = h.command;
    // A Disconnect fault with value n lets n frames through: with n = 3 the fourth frame
    // disconnects, unrecorded and unanswered. This check does not consult hits().
    for (Fault& f : options_.faults)
        if (f.kind == Fault::Kind::Disconnect && frames_.size() >= f.value) {
            disconnected_ = true;
            return;
        }
    frames_.push_back({h.command, h.address, h.length});

    DeviceOutput reply;
    // The command takes effect before any fault is checked, so under NoReply the flash and version
    // still change and only the answer is lost.
    reply.bytes = answerFrame(frame, reply.delay);
    if (frameFault(Fault::Kind::NoReply, command) != nullptr) return;
    if (const Fault* f = frameFault(Fault::Kind::LateReply, command))
        reply.delay += std::chrono::milliseconds(f->value);
    if (const Fault* f = frameFault(Fault::Kind::WrongStatus, command))
        reply.bytes[link::kStatusOffset] = static_cast<std::uint8_t>(f->value);
    // Inverts one data byte picked by value modulo the data size: value 50 on a 47-byte
    // information reply flips data byte 3. Replies without data are left alone.
    if (const Fault* f = frameFault(Fault::Kind::BadData, command);
        f != nullptr && reply.bytes.size() > kFrameHeaderSize) {
        const std::size_t dataBytes = reply.bytes.size() - kFrameHeaderSize;
        reply.bytes[kFrameHeaderSize + f->value % dataBytes] ^= 0xFF;
    }
    if (const Fault* f = frameFault(Fault::Kind::ShortReply, command)) {
        // Without a value one byte is cut; the cut is capped at the reply size, so a large one
        // leaves an empty reply that is still sent. The faults apply in this order, so a flipped
        // byte can be cut off.
        const std::size_t cut = f->valueGiven ? f->value : 1;
        reply.bytes.resize(reply.bytes.size() - std::min(cut, reply.bytes.size()));
    }
    out.push_back(std::move(reply));
}

void VirtualDevice::handleBootBlock(std::span<const std::uint8_t> block,
                                    std::vector<DeviceOutput>& out) {
    // The end byte is neither counted as a send nor acknowledged.
    if (configWordsSeen_ == 0 && block[0] == link::kBootEnd) {
        // The loader hands over to the new firmware, which answers frames again.
        bootEnded_ = true;
        mode_ = Mode::Frames;
        return;
    }
    // Every send counts, including those silenced or refused below.
    ++bootSends_;
    if (bootFault(Fault::Kind::BootSilence) != nullptr) return;
    // A silenced or refused block is not stored and configWordsSeen_ does not advance, so a resent
    // word is read at the same index.
    if (bootFault(Fault::Kind::BootNak) != nullptr) {
        out.push_back({{0x00}, {}});
        return;
    }

    convert::BootBlock received;
    const bool configWord = configWordsSeen_ > 0 || block[0] == convert::kBootFirstConfigWord;
    if (configWord) {
        // The word is the last three bytes: those after the opcode in the first configuration
        // block, the whole block in later ones.
        const auto word = block.subspan(block.size() - 3);
        received.kind = convert::BootBlockKind::ConfigWord;
        // Each word takes two address bytes: the third word, with configWordsSeen_ at 2, lands at
        // kConfigStart + 4.
        received.address = BootMap::kConfigStart + 2 * configWordsSeen_;
        // A nonzero first byte flags the word as empty.
        received.empty = word[0] != 0;
        received.data = {word[1], word[2]};
        // After the variant's last word the counter returns to 0, so the next block is sized by
        // its opcode again.
        if (++configWordsSeen_ == BootMap::bootConfigWordsForBoardVariant(options_.boardVariant))
            configWordsSeen_ = 0;
    } else {
        received.kind = block[0] == convert::kBootProgramRow ? convert::BootBlockKind::ProgramRow
                                                             : convert::BootBlockKind::EepromRow;
        // Rows carry a 24-bit little-endian address in bytes 1 to 3 and their data from byte 4 on.
        received.address = common::getLe24(&block[1]);
        received.empty = false;
        received.data.assign(block.begin() + 4, block.end());
    }
    bootBlocks_.push_back(std::move(received));
    out.push_back({{link::kBootAck}, {}});
}

}  // namespace tobrine::emu
