#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/message_sink.h"
#include "svf/byte_code.h"
#include "svf/diagnostics.h"

// Everything one translation run knows: the output, the RUNTEST states, the remembered values
// of each scan command and the statement being built. The grammar calls it at the end of each
// statement; the scanner asks it whether values are worth keeping. One per run, no globals.
namespace tobrine::svf {

enum class ClockKind { None, Tck, Sck };
struct ClockCount {
    double count;
    ClockKind kind;
};
struct RuntestTimes {
    double minimum;
    double maximum;
};
enum class ScanParam { Tdi, Tdo, Mask, Smask };

// The hexadecimal digits of one HEXA_NUM, leading zeros dropped (a token dump keeps them).
// `significant` counts the others; `digits` holds them only when the run fills a buffer and
// they fit the field.
struct HexToken {
    std::string digits;
    std::uint64_t significant = 0;
};

class TranslationContext {
  public:
    static constexpr std::size_t kMaxPathStates = 64;

    TranslationContext(ByteWriter& out, Diagnostics& diagnostics, std::uint64_t maxOutputBytes);

    // --- scanner side
    // After a failure every token up to the end is discarded, so values are not kept.
    bool discarding() const { return failed_; }
    // How many digits a HEXA_NUM scanned now may keep; 0 keeps none (counting run, discarding,
    // or the statement cannot succeed).
    std::uint64_t hexDigitLimit() const;
    // Keep every digit of every value, leading zeros included (token dumps).
    void keepAllValues() { keepAllValues_ = true; }
    bool keepsAllValues() const { return keepAllValues_; }
    // Each byte is one illegal token, reported while the diagnostics still show them.
    void illegalCharacters(const char* text, std::size_t length);
    bool showsMoreIllegalTokens() const { return diagnostics_.showsMoreIllegalTokens(); }
    // Line feeds the scanner has passed; a failure names the line it stopped at.
    void addLines(std::uint64_t count) { line_ += count; }
    int newValue();
    HexToken& value(int slot) { return values_[static_cast<std::size_t>(slot)]; }
    void releaseValue(int slot);

    // --- grammar side; each returns false when the statement failed (its texts are out)
    bool endState(Opcode op, int stateToken);
    bool frequency(std::optional<double> hertz);
    void beginPath();
    void addPathState(int stateToken);
    bool state(int endStateToken);
    bool trst(std::uint8_t mode);
    bool pio();
    bool pioMap();
    bool runtest(int runStateToken, std::optional<ClockCount> clocks, RuntestTimes times,
                 int endStateToken);
    void beginScan(ScanCommand command, double length);
    void scanParam(ScanParam param, int slot);
    bool endScan();
    void syntaxError(const char* text);
    // A scanner failure or memory exhaustion: reported, and the run has failed.
    void fatal(std::string_view text);

    bool ok() const { return !failed_; }

  private:
    struct HexValue {
        enum class Kind { Absent, Digits, AllOnes };
        Kind kind = Kind::Absent;
        std::string digits;
        std::uint64_t significant = 0;  // AllOnes: the number of F digits
    };
    struct Remembered {
        std::uint64_t length = 0;
        HexValue tdi, mask, smask;
        bool lengthChanged = false;
    };
    struct PendingScan {
        ScanCommand command = ScanCommand::Sdr;
        double rawLength = 0;
        bool lengthValid = false;
        std::uint64_t length = 0;
        std::array<std::optional<HexValue>, 4> given;
    };

    void print(common::MessageKind kind, const std::string& text);
    void error(const std::string& text) { print(common::MessageKind::Error, text); }
    bool fail(std::string_view command);
    void markFailed();
    bool reserve(std::uint64_t recordSize, std::string_view command);
    void putValue(const HexValue& value, std::uint64_t bytes);

    ByteWriter& out_;
    Diagnostics& diagnostics_;
    std::uint64_t maxOutputBytes_;
    bool failed_ = false;
    std::uint64_t line_ = 1;
    bool keepAllValues_ = false;

    std::uint8_t runState_ = kIdleCode;
    std::uint8_t endState_ = kIdleCode;
    bool maximumTimeWarned_ = false;

    std::vector<int> path_;
    bool pathOverflowReported_ = false;
    std::array<Remembered, kScanCommandCount> remembered_{};
    std::optional<PendingScan> pending_;

    std::vector<HexToken> values_;
    std::vector<int> freeValues_;
};

}  // namespace tobrine::svf
