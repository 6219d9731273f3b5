#pragma once

namespace tobrine::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailed = 1;  // the operation failed; the reason is on stderr
inline constexpr int kExitUsage = 2;   // bad arguments or a bad manifest

}  // namespace tobrine::cli
