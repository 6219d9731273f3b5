#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

// The lines of the parallel-port link: a 16-bit output latch word (one bit per output line) and
// one input line. A backend puts the latch on real lines (ppdev) or on a simulated board.
//
// Time is the backend's business as well: every wait of the link goes through wait(), so the
// simulated board moves its own clock and the long reset waits cost nothing in tests.
//
// Thread safety: one thread at a time (the owner's while no worker runs, else the worker's).
namespace tobrine::link {

class PinBackend {
  public:
    virtual ~PinBackend() = default;
    // Drives every output line from the latch word.
    virtual void writeLatch(std::uint16_t latch) = 0;
    // The input line: false 0, true 1.
    virtual bool readInput() = 0;
    // Waits the given time (a short one may be a busy wait).
    virtual void wait(std::chrono::microseconds duration) = 0;
};

class PinLayer {
  public:
    static constexpr std::uint16_t kStartLatch = 0x100;
    // The pause between two line changes of a clocked bit. The board's controller and the flash
    // both take far shorter ones; this leaves room for slow port cards and long cables.
    static constexpr std::chrono::microseconds kBitDelay{5};

    explicit PinLayer(PinBackend& backend) : backend_(backend) {}

    std::uint16_t latch() const { return latch_; }
    bool line(int n) const { return (latch_ >> n) & 1u; }

    void setLatch(std::uint16_t latch);
    void setLine(int n, bool value);
    void setBits(std::uint16_t mask) { setLatch(latch_ | mask); }
    void clearBits(std::uint16_t mask) { setLatch(static_cast<std::uint16_t>(latch_ & ~mask)); }
    bool input() { return backend_.readInput(); }

    // Waits; a set cancel flag cuts a long wait short.
    void wait(std::chrono::microseconds duration);
    void bitDelay() { backend_.wait(kBitDelay); }

    void setCancelFlag(const std::atomic<bool>* cancel) { cancel_ = cancel; }
    bool cancelled() const { return cancel_ != nullptr && cancel_->load(); }

    // The pattern that restarts the board's controller into its loader: latch 0x100, wait 1 s,
    // lines 4-6 high, wait 5 s, lines 3 and 7 low after a bit delay, wait 5 s.
    void resetLoader();

  private:
    PinBackend& backend_;
    std::uint16_t latch_ = kStartLatch;
    const std::atomic<bool>* cancel_ = nullptr;
};

}  // namespace tobrine::link
