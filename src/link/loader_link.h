#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string_view>

#include "link/pin_layer.h"

// The byte-serial line protocol of the board's loader over the pin layer. A byte goes out most
// significant bit first: the bit on latch line 7, then a pulse on latch line 3, whose falling
// edge makes the loader take the bit. To read a byte the program pulses line 3 eight times; on
// each falling edge the loader puts its next bit on the input line. Between bytes the input
// line tells whether the loader is ready (1) for the next line.
namespace tobrine::link {

class LoaderLink {
  public:
    static constexpr int kDataLine = 7;
    static constexpr int kStrobeLine = 3;
    static constexpr std::chrono::milliseconds kReadyPoll{1};
    static constexpr std::chrono::milliseconds kReadyTimeout{1000};
    // How long the loader takes to answer a command before its answer is clocked out.
    static constexpr std::chrono::milliseconds kAnswerWait{10};

    static constexpr std::string_view kReadVersionCommand = ":KTETKPQEWLH\n";
    static constexpr std::string_view kSetVersionCommand = ":QXUZDQONPOW";

    explicit LoaderLink(PinLayer& pins) : pins_(pins) {}

    void sendByte(std::uint8_t byte);
    std::uint8_t receiveByte();
    void send(std::string_view bytes);

    // Polls the input line every millisecond until it reads 1; false after a second without.
    bool waitReady();
    // Resets the board into its loader and asks for the firmware version byte.
    std::uint8_t readFirmwareVersion();
    // Resets the board into its loader and gives it a new firmware version byte.
    void setFirmwareVersion(std::uint8_t version);
    // One firmware line, "\n" included; false when a stop request cut it short.
    bool sendLine(std::string_view line);

  private:
    void pulseStrobe();

    PinLayer& pins_;
};

}  // namespace tobrine::link
