#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/message_sink.h"
#include "link/spi_flash.h"

// The storage-flash debug console: single SPI flash commands, a clock-pulse toggle, a
// write-and-verify memory test and a map of the projects found in the flash. This is the
// console's logic; a window shows it through DebugConsoleView and reports every outcome through
// the message sink (message boxes).
//
// One console lives for the whole run, so the fields and the selected command keep their values
// between openings of its window.
namespace tobrine::debug {

class DebugConsoleView {
  public:
    virtual ~DebugConsoleView() = default;
    virtual void setExecuteText(std::string_view text) = 0;
    virtual void setMemoryTestText(std::string_view text) = 0;
    virtual void setStatusText(std::string_view text) = 0;
    virtual void setProgress(int percent) = 0;
    virtual void addTraceLine(std::string_view line) = 0;
    virtual void clearTrace() = 0;
};

// The commands in the order of their radio buttons (index 0-10).
inline constexpr std::array<const char*, 11> kCommandNames = {
    "RES", "DP", "SE", "BE", "WREN", "WRDI", "RDID", "RDSR", "WRSR", "READ", "PP"};

class DebugConsole {
  public:
    static constexpr std::uint32_t kMemoryTestBytes = 9999;

    explicit DebugConsole(common::MessageSink& sink) : sink_(&sink) {}

    // Where outcomes go; a window that runs a command on another thread puts a relay here for
    // its duration.
    common::MessageSink& sink() const { return *sink_; }
    void setSink(common::MessageSink& sink) { sink_ = &sink; }

    void setView(DebugConsoleView* view) { view_ = view; }
    DebugConsoleView* view() const { return view_; }
    // The flash the console drives, or none with the reason (shown when a command needs it).
    void setFlash(link::SpiFlash* flash, std::string unavailableReason = {});
    link::SpiFlash* flash() const { return flash_; }

    // The fields; -1 is "no command selected".
    int command() const { return command_; }
    void selectCommand(int index) { command_ = index; }
    const std::string& addressText() const { return addressText_; }
    void setAddressText(std::string text) { addressText_ = std::move(text); }
    const std::string& dataText() const { return dataText_; }
    void setDataText(std::string text) { dataText_ = std::move(text); }
    // The values as the fields read: hexadecimal, 0 when the text does not parse.
    std::uint32_t address() const;
    std::uint8_t data() const;

    // The window opens: the SPI lines are assigned.
    void opened();
    void execute();
    void clockPulse();
    // The two long commands. They touch the flash, the view and the sink only, so a window may
    // run them on a thread of its own when its view and sink carry the calls back.
    void memoryTest();
    void flashMap();
    void clear();

  private:
    bool haveFlash();
    void runCommand(link::SpiFlash& flash);
    void show(const std::string& text) { sink_->information(text); }

    common::MessageSink* sink_;
    DebugConsoleView* view_ = nullptr;
    link::SpiFlash* flash_ = nullptr;
    std::string unavailable_;
    int command_ = -1;
    std::string addressText_;
    std::string dataText_;
};

}  // namespace tobrine::debug
