#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The value of a NUMBER token gathered piece by piece, so a run of a hundred million digits
// costs a few hundred bytes: only the leading significant digits are kept (more than a double
// can tell apart), the rest only move the decimal exponent and say whether they were all zero.
namespace tobrine::svf {

class NumberText {
  public:
    static constexpr std::size_t kMaxDigits = 800;

    void start() { *this = NumberText{}; }
    void addInteger(const char* digits, std::size_t count);
    void addFraction(const char* digits, std::size_t count);
    // `text` is "e" or "E", an optional sign, then digits.
    void startExponent(const char* text, std::size_t count);
    void addExponent(const char* digits, std::size_t count);

    // The text read as a double, as strtod would read it whole.
    double value() const;

  private:
    static constexpr std::int64_t kExponentCap = 1'000'000'000;

    std::string mantissa_;    // significant digits, no leading zeros
    std::int64_t scale_ = 0;  // value = mantissa * 10^(scale + exponent)
    std::int64_t exponent_ = 0;
    bool negativeExponent_ = false;
    bool dropped_ = false;  // a non-zero digit beyond kMaxDigits was left out
};

}  // namespace tobrine::svf
