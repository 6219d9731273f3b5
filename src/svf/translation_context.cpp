/*
 * Turns each parsed SVF statement into a byte-code record and reports what goes wrong, for one
 * translation run. The scanner hands hexadecimal values over through numbered slots. The grammar
 * opens a scan with beginScan, attaches values with scanParam and closes it with endScan, which
 * merges the values with those remembered for that scan command. RUNTEST states and the path of
 * STATE also carry over between calls. Every record first passes reserve against the output limit.
 * The first failure marks the run failed; hexDigitLimit then lets the scanner stop keeping digits.
 */
#include "svf/translation_context.h"

#include <cmath>

#include "common/format.h"

namespace tobrine::svf {
namespace {

constexpr const char* kName = "svf";
constexpr double kMaxField = 4294967295.0;  // the largest value of a 4-byte record field

// NUMBER truncated towards zero, when it fits a 4-byte field.
std::optional<std::uint32_t> toField(double value) {
    // The negated test also rejects NaN, since every comparison with NaN is false. For example,
    // 4294967295.9 truncates to 4294967295 and fits, 4294967296 does not, and -0.5 truncates to
    // -0, which compares >= 0 and gives 0.
    const double whole = std::trunc(value);
    if (!(whole >= 0 && whole <= kMaxField)) return std::nullopt;
    return static_cast<std::uint32_t>(whole);
}

// Four classes by threshold: 5 MHz gives 0, 2 MHz gives 1, 1 MHz gives 2, and 500 kHz or a
// FREQUENCY with no value (0) gives 3.
std::uint8_t speedClass(std::uint32_t hertz) {
    if (hertz > 4'500'000) return 0;
    if (hertz > 1'500'000) return 1;
    if (hertz > 500'000) return 2;
    return 3;
}

const char* paramName(ScanParam p) {
    switch (p) {
        case ScanParam::Tdi:
            return "TDI";
        case ScanParam::Tdo:
            return "TDO";
        case ScanParam::Mask:
            return "MASK";
        case ScanParam::Smask:
            return "SMASK";
    }
    // Reached only for a value outside the four enumerators.
    return "";
}

}  // namespace

TranslationContext::TranslationContext(ByteWriter& out, Diagnostics& diagnostics,
                                       std::uint64_t maxOutputBytes)
    : out_(out), diagnostics_(diagnostics), maxOutputBytes_(maxOutputBytes) {
    // Reserving up front means adding up to kMaxPathStates states never reallocates.
    path_.reserve(kMaxPathStates);
}

void TranslationContext::print(common::MessageKind kind, const std::string& text) {
    diagnostics_.report(Channel::Output, kind, text);
}

// Returns false so grammar actions can end with `return fail(...)`.
bool TranslationContext::fail(std::string_view command) {
    error(common::format("Error occured for SVF command %.*s.\n", static_cast<int>(command.size()),
                         command.data()));
    markFailed();
    return false;
}

void TranslationContext::markFailed() {
    // Only the first failure prints the note, so it names the line where translation stopped and
    // not a later one.
    if (failed_) return;
    failed_ = true;
    diagnostics_.report(Channel::Note, common::MessageKind::Information,
                        common::format("Translation stopped at line %llu of the SVF file.\n",
                                       static_cast<unsigned long long>(line_)));
}

void TranslationContext::syntaxError(const char* text) {
    error(common::format("Error occured for SVF command %s.\n", text));
    markFailed();
}

void TranslationContext::fatal(std::string_view text) {
    error(std::string(text) + "\n");
    markFailed();
}

void TranslationContext::illegalCharacters(const char* text, std::size_t length) {
    // The check runs before each byte, so reporting stops as soon as the diagnostics show no more
    // illegal tokens, even within one run of bad bytes.
    for (std::size_t i = 0; i < length && diagnostics_.showsMoreIllegalTokens(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Printable characters appear as they are; any other byte as \xNN, so a NUL or a
        // terminal control code in a damaged file cannot garble the text.
        const std::string shown = (c >= 0x20 && c < 0x7F) ? std::string(1, static_cast<char>(c))
                                                          : common::format("\\x%02X", c);
        diagnostics_.report(
            Channel::Error, common::MessageKind::Error,
            common::format("Error: \"%s\" is not a legal SVF language token\n", shown.c_str()));
    }
}

// Released slots are reused last-in first-out before values_ grows. Growth can move the vector, so
// a reference from value() must not be held across newValue.
int TranslationContext::newValue() {
    if (!freeValues_.empty()) {
        const int slot = freeValues_.back();
        freeValues_.pop_back();
        return slot;
    }
    values_.emplace_back();
    return static_cast<int>(values_.size() - 1);
}

void TranslationContext::releaseValue(int slot) {
    // A negative slot stands for no value and is ignored.
    if (slot < 0) return;
    auto& v = value(slot);
    v.digits.clear();
    v.significant = 0;
    freeValues_.push_back(slot);
}

// Makes room for one record, refusing output beyond the limit (two bytes stay for the end).
bool TranslationContext::reserve(std::uint64_t recordSize, std::string_view command) {
    // Testing recordSize against the limit first keeps the subtraction from wrapping, and
    // subtracting avoids an overflowing sum. With a limit of 16777216, 100 bytes written and a
    // 17-byte record: 102 <= 16777199, so it fits.
    if (recordSize <= maxOutputBytes_ && out_.size() + 2 <= maxOutputBytes_ - recordSize)
        return true;
    error(common::format("Error %s: the byte code would exceed %llu bytes.\n", kName,
                         static_cast<unsigned long long>(maxOutputBytes_)));
    return fail(command);
}

bool TranslationContext::endState(Opcode op, int stateToken) {
    if (!reserve(3, op == Opcode::EndIr ? "ENDIR" : "ENDDR")) return false;
    out_.putOpcode(op);
    out_.put8(stateCode(stateToken));
    return true;
}

bool TranslationContext::frequency(std::optional<double> hertz) {
    // FREQUENCY without a value writes 0 Hz, speed class 3.
    std::uint32_t value = 0;
    if (hertz) {
        const auto field = toField(*hertz);
        if (!field) {
            error(common::format("Error %s: frequency %.0f HZ is out of range.\n", kName, *hertz));
            return fail("FREQUENCY");
        }
        value = *field;
    }
    if (!reserve(7, "FREQUENCY")) return false;
    out_.putOpcode(Opcode::Frequency);
    out_.put32(value);
    out_.put8(speedClass(value));
    return true;
}

void TranslationContext::beginPath() {
    // Clearing the flag lets each STATE statement report an overflow once.
    path_.clear();
    pathOverflowReported_ = false;
}

void TranslationContext::addPathState(int stateToken) {
    // States past the 64th are dropped, and the statement still writes its record.
    if (path_.size() < kMaxPathStates) {
        path_.push_back(stateToken);
        return;
    }
    // Once per STATE: a statement with a million extra states must not give a million lines.
    if (pathOverflowReported_) return;
    pathOverflowReported_ = true;
    error(common::format("Error %s: maximum number of %d path states reached.\n", kName,
                         static_cast<int>(kMaxPathStates)));
}

bool TranslationContext::state(int endStateToken) {
    // Each path state and the end state get a 3-byte State record; two path states need 9 bytes. A
    // refused reserve writes nothing.
    if (!reserve(3 * (path_.size() + 1), "STATE")) return false;
    for (const int token : path_) {
        out_.putOpcode(Opcode::State);
        out_.put8(stateCode(token));
    }
    out_.putOpcode(Opcode::State);
    out_.put8(stateCode(endStateToken));
    return true;
}

bool TranslationContext::trst(std::uint8_t mode) {
    if (!reserve(3, "TRST")) return false;
    out_.putOpcode(Opcode::Trst);
    out_.put8(mode);
    return true;
}

bool TranslationContext::pio() {
    // PIO and PIOMAP always fail the run.
    error("PIO not implemented\n");
    return fail("PIO");
}

bool TranslationContext::pioMap() {
    error("PIOMAP not implemented\n");
    return fail("PIOMAP");
}

bool TranslationContext::runtest(int runStateToken, std::optional<ClockCount> clocks,
                                 RuntestTimes times, int endStateToken) {
    // Without a clock count the count is 0, and a zero count passes with any clock kind.
    const double count = clocks ? std::trunc(clocks->count) : 0.0;
    const ClockKind kind = clocks ? clocks->kind : ClockKind::None;
    if (count > 0 && kind != ClockKind::Tck) {
        error(common::format("Error %s: only TCK is supported for RUNTEST.\n", kName));
        return fail("RUNTEST");
    }
    // A maximum of 0 or less is not compared with the minimum.
    if (times.maximum > 0 && times.maximum < times.minimum) {
        error(common::format("Error %s: maximum time must be larger or equal to minimum time.\n",
                             kName));
        return fail("RUNTEST");
    }
    // A negative or too large count fails here.
    const auto field = toField(count);
    if (!field) {
        error(
            common::format("Error %s: RUNTEST clock count %.0f is out of range.\n", kName, count));
        return fail("RUNTEST");
    }
    // The warning comes at most once per context, because of the flag.
    if (times.maximum > 0 && !maximumTimeWarned_) {
        print(common::MessageKind::Warning,
              common::format("Warning %s: maximum time for RUNTEST not guaranteed.\n", kName) +
                  " This message is only displayed once.\n");
        maximumTimeWarned_ = true;
    }
    // A negative token means the state was not given. The states stick between RUNTESTs: RUNTEST
    // DRPAUSE 10 TCK sets both to DRPAUSE, and a later RUNTEST 5 TCK reuses them.
    if (runStateToken >= 0) {
        runState_ = stateCode(runStateToken);
        if (endStateToken < 0) endState_ = runState_;
    }
    if (endStateToken >= 0) endState_ = stateCode(endStateToken);

    if (!reserve(17, "RUNTEST")) return false;
    out_.putOpcode(Opcode::Runtest);
    out_.put8(runState_);
    out_.put32(*field);
    out_.putZeros(9);
    out_.put8(endState_);
    return true;
}

void TranslationContext::beginScan(ScanCommand command, double length) {
    PendingScan scan;
    scan.command = command;
    scan.rawLength = length;
    // An out-of-range length is kept raw, so endScan can report it once the statement ends.
    if (const auto field = toField(length)) {
        scan.lengthValid = true;
        scan.length = *field;
    }
    // A new scan replaces any scan still pending.
    pending_ = std::move(scan);
}

std::uint64_t TranslationContext::hexDigitLimit() const {
    if (keepAllValues_) return UINT64_MAX;
    // Digits are kept only in the filling run, before any failure, for a valid length. At most two
    // hexadecimal digits fit per field byte.
    if (!out_.filling() || failed_ || !pending_ || !pending_->lengthValid) return 0;
    // Only a record that could fit keeps its digits; the smallest form (no TDO) decides.
    if (scanRecordSize(pending_->length, false) > maxOutputBytes_) return 0;
    return 2 * fieldBytes(pending_->length);
}

void TranslationContext::scanParam(ScanParam param, int slot) {
    HexToken& token = value(slot);
    HexValue given;
    given.kind = HexValue::Kind::Digits;
    given.digits = std::move(token.digits);
    given.significant = token.significant;
    // The digits are moved out first so the slot can be reused. Without a pending scan the value
    // is dropped.
    releaseValue(slot);
    if (pending_) pending_->given[static_cast<std::size_t>(param)] = std::move(given);
}

void TranslationContext::putValue(const HexValue& value, std::uint64_t bytes) {
    switch (value.kind) {
        // A value that is absent is written as zero bytes over the whole field.
        case HexValue::Kind::Absent:
            out_.putZeros(bytes);
            return;
        case HexValue::Kind::Digits:
            out_.putHex(value.digits, bytes);
            return;
        case HexValue::Kind::AllOnes:
            out_.putAllOnes(value.significant, bytes);
            return;
    }
}

bool TranslationContext::endScan() {
    if (!pending_) return fail("SDR");
    // The pending scan is cleared before any check, so a failed statement leaves nothing pending.
    PendingScan scan = std::move(*pending_);
    pending_.reset();
    const char* name = scanCommandInfo(scan.command).name;

    if (!scan.lengthValid) {
        error(common::format("Error %s: %s length %.0f is out of range.\n", kName, name,
                             scan.rawLength));
        return fail(name);
    }
    const std::uint64_t length = scan.length;
    const std::uint64_t bytes = fieldBytes(length);
    // A value with more digits than its field: leading zeros were dropped while scanning, so
    // whatever is still too long has a non-zero digit that would be lost. A zero length has no
    // data part, and its values are never written: the next non-zero length is a length change
    // that needs its own TDI and resets the masks not given.
    for (std::size_t i = 0; length > 0 && i < scan.given.size(); ++i) {
        const auto& given = scan.given[i];
        // For a 2-byte field, a value with 5 significant digits fails. "000FF" passes, because
        // only its 2 significant digits count.
        if (given && given->significant > 2 * bytes) {
            error(common::format(
                "Error %s: %s value of %s has more hexadecimal digits than its %llu bytes "
                "hold.\n",
                kName, paramName(static_cast<ScanParam>(i)), name,
                static_cast<unsigned long long>(bytes)));
            return fail(name);
        }
    }

    // TDI, MASK and SMASK are remembered per scan command. TDO is never remembered and applies
    // only to its own statement.
    Remembered& set = remembered_[static_cast<std::size_t>(scan.command)];
    auto& tdi = scan.given[static_cast<std::size_t>(ScanParam::Tdi)];
    auto& tdo = scan.given[static_cast<std::size_t>(ScanParam::Tdo)];
    auto& mask = scan.given[static_cast<std::size_t>(ScanParam::Mask)];
    auto& smask = scan.given[static_cast<std::size_t>(ScanParam::Smask)];
    const bool tdiGiven = tdi.has_value();
    if (tdi) set.tdi = std::move(*tdi);
    if (mask) set.mask = std::move(*mask);
    if (smask) set.smask = std::move(*smask);

    // The first SDR 8 differs from the initial length 0. Its masks not given become AllOnes with
    // (8 + 3) / 4 = 2 digits, and it must give TDI. SDR 0 resets the masks but defers the TDI
    // check.
    if (length != set.length) {
        set.lengthChanged = true;
        // All ones over ceil(L / 4) digits, kept as a count rather than a string of Fs.
        HexValue ones;
        ones.kind = HexValue::Kind::AllOnes;
        ones.significant = (length + 3) / 4;
        if (!mask) set.mask = ones;
        if (!smask) set.smask = ones;
        set.length = length;
    }
    if (set.lengthChanged && length > 0) {
        set.lengthChanged = false;
        if (!tdiGiven) {
            error(common::format(
                "Error %s: first %s command after length change must have a TDI value.\n", kName,
                name));
            return fail(name);
        }
    }

    // A TDO adds a TDO field and a MASK field to the record, so the size depends on it.
    if (!reserve(scanRecordSize(length, tdo.has_value()), name)) return false;
    out_.putOpcode(scanCommandInfo(scan.command).opcode);
    out_.put32(static_cast<std::uint32_t>(length));
    // A zero length writes only the opcode and the length.
    if (length > 0) {
        putValue(set.tdi, bytes);
        out_.put8(tdo ? 1 : 0);
        if (tdo) {
            putValue(*tdo, bytes);
            putValue(set.mask, bytes);
        }
        putValue(set.smask, bytes);
    }
    return true;
}

}  // namespace tobrine::svf
