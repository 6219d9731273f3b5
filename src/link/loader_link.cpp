/*
 * Drives the loader's bit-serial protocol, in which bytes go out and come in one bit per strobe
 * pulse. The version commands reset the board into its loader before they send anything.
 */
#include "link/loader_link.h"

namespace tobrine::link {

void LoaderLink::pulseStrobe() {
    pins_.setLine(kStrobeLine, true);
    pins_.bitDelay();
    pins_.setLine(kStrobeLine, false);
    pins_.bitDelay();
}

void LoaderLink::sendByte(std::uint8_t byte) {
    for (int i = 7; i >= 0; --i) {
        pins_.setLine(kDataLine, ((byte >> i) & 1u) != 0);
        pulseStrobe();
    }
}

std::uint8_t LoaderLink::receiveByte() {
    std::uint8_t byte = 0;
    for (int i = 0; i < 8; ++i) {
        pulseStrobe();
        // The loader's bit is sampled after each pulse and shifted in from the right, so the first
        // bit read ends up as the most significant.
        byte = static_cast<std::uint8_t>((byte << 1) | (pins_.input() ? 1 : 0));
    }
    return byte;
}

void LoaderLink::send(std::string_view bytes) {
    for (char c : bytes) sendByte(static_cast<std::uint8_t>(c));
}

bool LoaderLink::waitReady() {
    // The count adds kReadyPoll on each loop instead of measuring time, so the line is checked up
    // to 1001 times, from 0 to 1000 ms inclusive.
    for (auto waited = std::chrono::milliseconds(0); waited <= kReadyTimeout;
         waited += kReadyPoll) {
        if (pins_.input()) return true;
        if (pins_.cancelled()) return false;
        pins_.wait(kReadyPoll);
    }
    return false;
}

std::uint8_t LoaderLink::readFirmwareVersion() {
    pins_.resetLoader();
    send(kReadVersionCommand);
    pins_.wait(kAnswerWait);
    return receiveByte();
}

void LoaderLink::setFirmwareVersion(std::uint8_t version) {
    pins_.resetLoader();
    send(kSetVersionCommand);
    sendByte(version);
    sendByte('\n');
    pins_.wait(kAnswerWait);
}

bool LoaderLink::sendLine(std::string_view line) {
    for (char c : line) {
        if (pins_.cancelled()) return false;
        sendByte(static_cast<std::uint8_t>(c));
    }
    return true;
}

}  // namespace tobrine::link
