#include "svf/scan_state.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "common/line_ends.h"
#include "common/text.h"

namespace tobrine::svf {
namespace {

bool isVectorLetter(char c) {
    return std::string_view("HLUDXZhludxz").find(c) != std::string_view::npos;
}

// The scanner's white-space rules never cut a CR LF pair, so each piece is counted on its own.
std::uint64_t lineFeeds(const char* text, std::size_t length) {
    return common::countLineEnds(std::string_view(text, length));
}

}  // namespace

[[noreturn]] void scannerFailure(const char* message) {
    // The scanner's own buffer routines carry the generic prefix; our texts name ours.
    static constexpr std::pair<std::string_view, const char*> kRenamed[] = {
        {"out of dynamic memory in yy_create_buffer()",
         "out of dynamic memory in svf_create_buffer()"},
        {"out of dynamic memory in yyensure_buffer_stack()",
         "out of dynamic memory in svfensure_buffer_stack()"},
    };
    for (const auto& [from, to] : kRenamed)
        if (from == message) throw ScannerFailure{to};
    throw ScannerFailure{message};
}

void ScanState::skipped(const char* text, std::size_t length) {
    context_.addLines(lineFeeds(text, length));
}

std::size_t ScanState::readInput(char* buffer, std::size_t max) {
    if (rescanning_) {
        const std::size_t count = std::min(max, rescanText_.size() - rescanPosition_);
        std::memcpy(buffer, rescanText_.data() + rescanPosition_, count);
        rescanPosition_ += count;
        return count;
    }
    const std::size_t count = input_.read(buffer, max);
    if (count == 0 && input_.failed()) scannerFailure("input in flex scanner failed");
    // The scanner takes each NUL for a possible end of its buffer and checks it on its own, some
    // hundred times slower than any other byte. Once illegal bytes are no longer shown, a NUL
    // becomes 0x01, which every rule treats alike (illegal outside comments, skipped in them).
    if (!context().showsMoreIllegalTokens()) std::replace(buffer, buffer + count, '\0', '\x01');
    return count;
}

void ScanState::beginGroup(bool inVectorMode) {
    dropGroup();
    group_.vectorMode = inVectorMode;
    group_.hexOk = true;
    group_.vectorOk = inVectorMode;
    group_.longGroup = false;
    group_.matched = 1;
    group_.length = 0;
    group_.head.clear();
    group_.lineFeeds = 0;
    group_.headLineFeeds = 0;
    group_.slot = context_.newValue();
    group_.digitLimit = context_.hexDigitLimit();
}

GroupStep ScanState::addGroupText(const char* text, std::size_t length, bool whiteSpace) {
    const char* chunk = group_.longGroup ? text : text + group_.matched;
    const std::size_t count = group_.longGroup ? length : length - group_.matched;

    if (!whiteSpace) {
        if (group_.vectorMode) {
            // Only D is both a hexadecimal digit and a vector letter.
            for (std::size_t i = 0; i < count; ++i) {
                if (!common::isHexDigit(chunk[i])) group_.hexOk = false;
                if (!isVectorLetter(chunk[i])) group_.vectorOk = false;
            }
            if (!group_.hexOk && !group_.vectorOk) return GroupStep::Fail;
        }
        if (group_.hexOk) addDigits(chunk, count);
    }

    // Leading white space makes no token, so the saved head starts at the first character
    // that does: read again, it always yields the group's first token.
    const std::uint64_t feeds = whiteSpace ? lineFeeds(chunk, count) : 0;
    group_.lineFeeds += feeds;
    if (group_.head.size() < kRescanWindow && !(whiteSpace && group_.head.empty())) {
        const std::size_t kept = std::min(count, kRescanWindow - group_.head.size());
        group_.head.append(chunk, kept);
        group_.headLineFeeds += kept == count ? feeds : lineFeeds(chunk, kept);
    }

    group_.length += count;
    if (group_.longGroup) return GroupStep::Continue;
    if (group_.length <= kRescanWindow) {
        group_.matched = length;
        return GroupStep::More;
    }
    group_.longGroup = true;
    return GroupStep::Continue;
}

void ScanState::addDigits(const char* digits, std::size_t count) {
    HexToken& token = context_.value(group_.slot);
    std::size_t i = 0;
    if (token.significant == 0)
        while (i < count && digits[i] == '0') ++i;
    if (context_.keepsAllValues()) token.digits.append(digits, i);
    const std::size_t rest = count - i;
    token.significant += rest;
    if (token.digits.size() < group_.digitLimit)
        token.digits.append(digits + i,
                            std::min<std::uint64_t>(rest, group_.digitLimit - token.digits.size()));
}

void ScanState::acceptGroup() {
    context_.addLines(group_.lineFeeds);
}

int ScanState::takeGroupValue() {
    const int slot = group_.slot;
    group_.slot = -1;
    return slot;
}

void ScanState::dropGroup() {
    context_.releaseValue(group_.slot);
    group_.slot = -1;
}

void ScanState::startRescan() {
    // The head's own line feeds are counted as it is read again, the others once it is read
    // (the "(" returned now is still on the group's first line).
    rescanLineFeeds_ = group_.lineFeeds - group_.headLineFeeds;
    rescanText_ = std::move(group_.head);
    group_.head.clear();
    rescanPosition_ = 0;
    rescanning_ = true;
}

}  // namespace tobrine::svf
