#pragma once

#include <string>

namespace tobrine::common {

// printf-style formatting; the system's texts are printf formats and are used as they stand.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace tobrine::common
