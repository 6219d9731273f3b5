/*
 * Runs the parallel-port connection sequence, the DIP switch check and the loader's version
 * commands on one pin layer. The SPI flash and the loader share that layer, so each step leaves
 * the flash select line inactive for the next.
 */
#include "link/parallel_link.h"

namespace tobrine::link {

namespace {

using namespace std::chrono_literals;

}  // namespace

void ParallelLink::releaseLines() {
    // Keeps the upper byte of the latch and clears the eight data lines.
    pins_.setLatch(static_cast<std::uint16_t>(pins_.latch() & 0xFF00));
}

result::Code ParallelLink::identify(DeviceInfo& info, std::array<std::uint8_t, 3>& id) {
    pins_.setLatch(PinLayer::kStartLatch);
    pins_.wait(1000ms);
    pins_.setBits(kControllerLines);
    pins_.wait(1500ms);
    flash_.assignLines();
    // The select line went low with the data lines; take it high so the flash sees a command
    // start on the next select.
    flash_.deselect();
    if (!flash_.readId(id)) {
        // When no id is read, the lines are released as in shutdown, but without its wait.
        releaseLines();
        return result::kParallelIdentifyFailed;
    }
    const FlashGeometry& g = *flash_.geometry();
    info.flashId = id;
    info.flashSizeMinusOne = g.flashSizeMinusOne;
    info.sectorMask = g.sectorMask;
    // Build is fixed at 1 here; the session's setFirmwareVersion overwrites it later.
    info.build = 1;
    return result::kSuccess;
}

void ParallelLink::shutdown() {
    releaseLines();
    pins_.wait(100ms);
}

bool ParallelLink::dipSwitchSet() {
    flash_.deselect();
    pins_.setLine(kDipSwitchLine, false);
    pins_.bitDelay();
    const bool set = pins_.input();
    pins_.setLine(kDipSwitchLine, true);
    return set;
}

std::uint8_t ParallelLink::readFirmwareVersion() {
    const std::uint8_t version = loader_.readFirmwareVersion();
    flash_.deselect();
    return version;
}

void ParallelLink::setFirmwareVersion(std::uint8_t version) {
    loader_.setFirmwareVersion(version);
    flash_.deselect();
}

}  // namespace tobrine::link
