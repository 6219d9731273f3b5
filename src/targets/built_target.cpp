#include "targets/built_target.h"

#include <new>

namespace tobrine::targets {

std::optional<std::vector<std::uint8_t>> allocateBlock(std::size_t size, std::string_view failure,
                                                       common::MessageSink& sink) {
    try {
        return std::vector<std::uint8_t>(size, 0);
    } catch (const std::bad_alloc&) {
        sink.error(failure);
        return std::nullopt;
    }
}

std::string boundedName(std::string_view name, std::size_t maxLength) {
    return std::string(name.substr(0, maxLength));
}

}  // namespace tobrine::targets
