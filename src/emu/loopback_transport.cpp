#include "emu/loopback_transport.h"

#include <algorithm>

namespace tobrine::emu {

bool LoopbackTransport::write(std::span<const std::uint8_t> bytes) {
    if (device_.disconnected()) return false;
    const auto byteTime = std::chrono::duration_cast<Duration>(device_.options().byteTime());
    // With pacing, the request is complete once its last byte has crossed the wire, and each
    // answer byte arrives one byte time after the one before.
    inputDoneAt_ = std::max(now_, inputDoneAt_) + byteTime * static_cast<long>(bytes.size());
    for (DeviceOutput& out : device_.receive(bytes)) {
        Duration at = inputDoneAt_ + std::chrono::duration_cast<Duration>(out.delay);
        // Answers leave the device in order: a later one can't overtake a delayed one.
        if (!pending_.empty()) at = std::max(at, pending_.back().at);
        for (std::uint8_t b : out.bytes) {
            at += byteTime;
            pending_.push_back({at, b});
        }
    }
    return true;
}

void LoopbackTransport::promote() {
    while (!pending_.empty() && pending_.front().at <= now_) {
        ready_.push_back(pending_.front().byte);
        pending_.pop_front();
    }
}

std::size_t LoopbackTransport::queued() {
    promote();
    return ready_.size();
}

std::size_t LoopbackTransport::readAvailable(std::span<std::uint8_t> buffer) {
    promote();
    const std::size_t n = std::min(buffer.size(), ready_.size());
    std::copy_n(ready_.begin(), n, buffer.begin());
    ready_.erase(ready_.begin(), ready_.begin() + static_cast<std::ptrdiff_t>(n));
    return n;
}

bool LoopbackTransport::waitForInput(std::size_t count, std::chrono::milliseconds timeout) {
    promote();
    if (ready_.size() >= count) return true;
    const Duration deadline = now_ + std::chrono::duration_cast<Duration>(timeout);
    const std::size_t missing = count - ready_.size();
    if (pending_.size() >= missing && pending_[missing - 1].at <= deadline) {
        now_ = pending_[missing - 1].at;
        promote();
        return true;
    }
    now_ = deadline;
    promote();
    return false;
}

void LoopbackTransport::purge() {
    promote();
    ready_.clear();
}

}  // namespace tobrine::emu
