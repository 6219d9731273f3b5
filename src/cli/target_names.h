#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "targets/target_codes.h"

// Family and interface arguments: a code ("2", "0x02") or any of the catalogue's labels,
// compared without regard to case.
namespace tobrine::cli {

std::optional<targets::Family> parseFamily(std::string_view text);
std::optional<targets::Device> parseInterface(std::string_view text);

}  // namespace tobrine::cli
