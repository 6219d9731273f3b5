#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Faults the virtual device can be told to commit, written on its command line as
//   kind[:key=value[,key=value...]]
// kinds: no-reply, late, short, status, bad-data (frame commands), nak, boot-silence (boot-loader
// blocks), disconnect. keys: cmd (frame command the fault is for; default any), skip (matching
// events let through first; default 0), count (events the fault hits; default 1, 0 = all),
// value (late: extra milliseconds; short: bytes cut off, default 1; status: the status byte,
// default 0; bad-data: index of the corrupted data byte; disconnect: frames served before).
namespace tobrine::emu {

struct Fault {
    enum class Kind {
        NoReply,
        LateReply,
        ShortReply,
        WrongStatus,
        BadData,
        BootNak,
        BootSilence,
        Disconnect
    };
    Kind kind = Kind::NoReply;
    int command = 0;  // 0: any frame command
    unsigned skip = 0;
    unsigned count = 1;
    std::uint32_t value = 0;
    bool valueGiven = false;

    // Counts one matching event; true when the fault hits it.
    bool hits() {
        ++seen_;
        if (seen_ <= skip) return false;
        if (count != 0 && applied_ >= count) return false;
        ++applied_;
        return true;
    }
    bool isBootFault() const { return kind == Kind::BootNak || kind == Kind::BootSilence; }

  private:
    unsigned seen_ = 0;
    unsigned applied_ = 0;
};

std::optional<Fault> parseFault(std::string_view rule, std::string* error = nullptr);

}  // namespace tobrine::emu
