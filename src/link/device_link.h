#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

#include "common/result_codes.h"
#include "convert/boot_record.h"
#include "link/device_info.h"
#include "link/frame.h"
#include "link/transport.h"

// The device's command protocol over a transport: the seven frame commands with their waits
// and codes, and the boot-loader block transfer. Every call returns a result code.
//
// Thread safety: one thread at a time (the owner's while no worker runs, else the worker's).
namespace tobrine::link {

// The boot loader's own bytes around the records: the transfer ends with the single byte 0x08,
// and the loader acknowledges each record with 0x01.
inline constexpr std::uint8_t kBootEnd = 0x08;
inline constexpr std::uint8_t kBootAck = 0x01;

// How long the link waits for the device. Tests may shorten them; the defaults are the
// device's own.
struct LinkTimeouts {
    std::chrono::milliseconds readSilence{1000};  // standard read: 1000 idle rounds of 1 ms
    std::chrono::milliseconds erasePoll{50};      // × the command's poll count
    std::chrono::milliseconds bootAck{100};       // 100 polls of 1 ms
    unsigned bootSends = 5;
};

class DeviceLink {
  public:
    explicit DeviceLink(Transport& transport, LinkTimeouts timeouts = {});

    result::Code startFirmwareUpdate();
    // Reads data.size() bytes (1 to 1024) from address.
    result::Code read(std::uint32_t address, std::span<std::uint8_t> data);
    // Programs data.size() bytes (1 to 1024) at address.
    result::Code program(std::uint32_t address, std::span<const std::uint8_t> data);
    result::Code eraseSector(std::uint32_t address);
    result::Code eraseAll();
    // Command 6, then the flash id checks and the geometry (see decodeDeviceInfo). On success
    // the sector table of the detected flash is kept for erasing.
    result::Code getDeviceInfo(DeviceInfo& info);
    result::Code setFirmwareVersion(std::uint8_t version, std::uint32_t build);

    // One boot-loader block: sent, then its acknowledge awaited. No answer sends it again, up to
    // bootSends sends; any byte other than 1 fails at once. Both failures give 0x10080007.
    result::Code sendBootBlock(const convert::BootBlock& block);
    // The same for a block already turned into its wire bytes.
    result::Code sendBootRecord(std::span<const std::uint8_t> bytes);
    // The byte that ends the boot-loader transfer; no acknowledge is read.
    result::Code endBootTransfer();
    // True when a boot loader answers: sent only after Get device information got no reply, it
    // is a first configuration word marked empty, which a loader acknowledges without storing
    // anything and running firmware leaves unanswered (a frame it never completes). Unlike
    // Start firmware update, it cannot put a working device into its loader.
    bool loaderAnswers();

    const std::vector<Sector>& sectors() const { return sectors_; }
    const LinkTimeouts& timeouts() const { return timeouts_; }
    Transport& transport() { return transport_; }

  private:
    result::Code transact(Command command, std::uint32_t address, std::uint32_t length,
                          std::span<const std::uint8_t> payload, std::span<std::uint8_t> replyData);
    // Takes exactly buffer.size() bytes; false after a silence of readSilence.
    bool standardRead(std::span<std::uint8_t> buffer);

    Transport& transport_;
    LinkTimeouts timeouts_;
    std::vector<std::uint8_t> frame_;
    std::vector<std::uint8_t> reply_;
    std::vector<Sector> sectors_;
};

}  // namespace tobrine::link
