/*
 * Formats printf-style arguments into a string in two passes: measure the length, then write.
 */
#include "common/format.h"

#include <cstdarg>
#include <cstdio>

namespace tobrine::common {

std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list copy;
    // Measuring uses up a va_list, so a copy is measured and args is kept for the write.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string text;
    if (length > 0) {
        text.resize(static_cast<std::size_t>(length));
        std::vsnprintf(text.data(), text.size() + 1, fmt, args);
    }
    va_end(args);
    return text;
}

}  // namespace tobrine::common
