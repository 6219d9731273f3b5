/*
 * Gives the debug console a flash: the connected link's flash when one is passed, otherwise a
 * ParallelLink over a backend the factory opens for COM1, kept until detach.
 */
#include "debug/console_lines.h"

namespace tobrine::debug {

void ConsoleLines::attach(DebugConsole& console, link::SpiFlash* connected) {
    if (connected != nullptr) {
        console.setFlash(connected);
        return;
    }
    link::SSerInfo port;
    port.portName = "COM1";
    port.usbLink = false;
    std::string error;
    backend_ = backends_(port, error);
    if (!backend_) {
        console.setFlash(nullptr, error);
        return;
    }
    link_ = std::make_unique<link::ParallelLink>(*backend_);
    console.setFlash(&link_->flash());
}

void ConsoleLines::detach(DebugConsole& console) {
    console.setFlash(nullptr);
    // link_ is built on *backend_, so it is released first.
    link_.reset();
    backend_.reset();
}

}  // namespace tobrine::debug
