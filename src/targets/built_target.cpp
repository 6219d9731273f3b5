/*
 * Helpers for target block builders: a zeroed block allocation that reports a translated text when
 * memory runs out, and a name cut to a length.
 */
#include "targets/built_target.h"
#include "common/translate.h"

#include <new>

namespace tobrine::targets {

std::optional<std::vector<std::uint8_t>> allocateBlock(std::size_t size, std::string_view failure,
                                                       common::MessageSink& sink) {
    try {
        return std::vector<std::uint8_t>(size, 0);
    } catch (const std::bad_alloc&) {
        // The callers mark their texts for translation in this context.
        sink.error(common::translate("Targets", std::string(failure).c_str()));
        return std::nullopt;
    }
}

// substr clamps the count, so a shorter name comes back whole. A 25-character name with 19 gives
// its first 19 characters.
std::string boundedName(std::string_view name, std::size_t maxLength) {
    return std::string(name.substr(0, maxLength));
}

}  // namespace tobrine::targets
