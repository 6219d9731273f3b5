#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Family and interface arguments: a code ("2", "0x02") or any of the catalogue's labels,
// compared without regard to case.
namespace tobrine::cli {

std::optional<std::uint8_t> parseFamily(std::string_view text);
std::optional<std::uint8_t> parseInterface(std::string_view text);

}  // namespace tobrine::cli
