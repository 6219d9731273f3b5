#include "svf/number_text.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace tobrine::svf {

void NumberText::addInteger(const char* digits, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (mantissa_.empty() && digits[i] == '0') continue;
        if (mantissa_.size() < kMaxDigits) {
            mantissa_.push_back(digits[i]);
        } else {
            ++scale_;
            if (digits[i] != '0') dropped_ = true;
        }
    }
}

void NumberText::addFraction(const char* digits, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (mantissa_.size() >= kMaxDigits) {
            if (digits[i] != '0') dropped_ = true;
            continue;
        }
        if (!(mantissa_.empty() && digits[i] == '0')) mantissa_.push_back(digits[i]);
        --scale_;
    }
}

void NumberText::startExponent(const char* text, std::size_t count) {
    std::size_t i = 1;
    if (i < count && (text[i] == '+' || text[i] == '-')) negativeExponent_ = text[i++] == '-';
    addExponent(text + i, count - i);
}

void NumberText::addExponent(const char* digits, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        exponent_ = std::min(exponent_ * 10 + (digits[i] - '0'), kExponentCap);
}

double NumberText::value() const {
    if (mantissa_.empty()) return 0.0;
    std::int64_t power = scale_ + (negativeExponent_ ? -exponent_ : exponent_);
    std::string text = mantissa_;
    // Non-zero digits beyond those kept can still decide a rounding tie: one more digit 1
    // stands for them all.
    if (dropped_) {
        text.push_back('1');
        --power;
    }
    power = std::clamp(power, -4 * kExponentCap, 4 * kExponentCap);
    const auto digits = static_cast<std::int64_t>(text.size());
    text += "e" + std::to_string(power);
    double result = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
    (void)end;
    // Out of range either way: the value is 0.ddd times 10 to the (digits + power), so the
    // sign of that exponent tells an overflow from an underflow.
    if (error == std::errc::result_out_of_range)
        return digits + power > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return result;
}

}  // namespace tobrine::svf
