#pragma once

#include <array>
#include <cstdint>

#include "common/result_codes.h"
#include "link/device_info.h"
#include "link/loader_link.h"
#include "link/pin_layer.h"
#include "link/spi_flash.h"

// The parallel-port link to the board: the connection sequence and identification, the DIP
// switch check, the shutdown, and the SPI flash and loader protocols on one set of lines.
namespace tobrine::link {

class ParallelLink {
  public:
    // Taking line 6 low (with the flash deselected) puts DIP switch 4 on the input line; it
    // reads 1 when the switch is set for programming from the PC.
    static constexpr int kDipSwitchLine = 6;
    static constexpr std::uint16_t kControllerLines = 0x70;  // lines 4-6: the board's controller

    explicit ParallelLink(PinBackend& backend) : pins_(backend), flash_(pins_), loader_(pins_) {}

    PinLayer& pins() { return pins_; }
    SpiFlash& flash() { return flash_; }
    LoaderLink& loader() { return loader_; }

    // Data lines low, wait 1 s, controller lines high, wait 1.5 s, the SPI lines, RDID. Fills
    // info's flash geometry and build 1; the flash id read goes to id. A flash other than
    // 0x20 0x20 0x16/0x17 gives 0x10020001 with the lines released.
    result::Code identify(DeviceInfo& info, std::array<std::uint8_t, 3>& id);
    // Releases the lines (data lines low, the controller's lines 4-6 among them) and waits
    // 100 ms.
    void shutdown();
    // Whether DIP switch 4 allows an Update.
    bool dipSwitchSet();

    // The loader commands; the flash is deselected again afterwards so the SPI layer finds its
    // select line inactive.
    std::uint8_t readFirmwareVersion();
    void setFirmwareVersion(std::uint8_t version);

  private:
    void releaseLines();

    PinLayer pins_;
    SpiFlash flash_;
    LoaderLink loader_;
};

}  // namespace tobrine::link
