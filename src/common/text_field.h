#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Fixed-size text fields: NUL-padded, filled by a bounded copy that always leaves room for
// the terminating NUL (a 50-byte field holds at most 49 characters).
namespace tobrine::common {

// The longest data-file or target name a project keeps: longer names are cut to this many
// characters.
inline constexpr std::size_t kStoredNameMaxLength = 29;

inline void putTextField(std::span<std::uint8_t> field, std::string_view text) {
    if (field.empty()) return;
    const std::size_t count = text.size() < field.size() - 1 ? text.size() : field.size() - 1;
    std::size_t i = 0;
    for (; i < count; ++i) field[i] = static_cast<std::uint8_t>(text[i]);
    for (; i < field.size(); ++i) field[i] = 0;
}

// The text up to the first NUL, or the whole field when it holds none.
inline std::string getTextField(std::span<const std::uint8_t> field) {
    std::string text;
    for (std::uint8_t c : field) {
        if (c == 0) break;
        text.push_back(static_cast<char>(c));
    }
    return text;
}

}  // namespace tobrine::common
