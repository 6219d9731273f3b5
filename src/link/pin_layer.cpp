/*
 * Keeps the latch word in step with the backend: every line change goes through setLatch, which
 * stores the whole word and hands it to the backend, and long waits run in slices that check the
 * cancel flag.
 */
#include "link/pin_layer.h"

#include <algorithm>

namespace tobrine::link {

namespace {

using namespace std::chrono_literals;

// Long waits are taken in slices so a stop request ends them soon.
constexpr std::chrono::microseconds kWaitSlice = 50ms;

}  // namespace

void PinLayer::setLatch(std::uint16_t latch) {
    latch_ = latch;
    backend_.writeLatch(latch_);
}

void PinLayer::setLine(int n, bool value) {
    const auto bit = static_cast<std::uint16_t>(1u << n);
    setLatch(value ? static_cast<std::uint16_t>(latch_ | bit)
                   : static_cast<std::uint16_t>(latch_ & ~bit));
}

void PinLayer::wait(std::chrono::microseconds duration) {
    while (duration > 0us && !cancelled()) {
        // A 120 ms wait runs as slices of 50, 50 and 20 ms; once the cancel flag is set, the rest
        // is skipped.
        const auto slice = std::min(duration, kWaitSlice);
        backend_.wait(slice);
        duration -= slice;
    }
}

void PinLayer::resetLoader() {
    setLatch(kStartLatch);
    wait(1000ms);
    setBits(0x70);
    wait(5000ms);
    bitDelay();
    clearBits((1u << 3) | (1u << 7));
    wait(5000ms);
}

}  // namespace tobrine::link
