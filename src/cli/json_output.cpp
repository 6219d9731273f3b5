#include "cli/json_output.h"

#include "common/text_safety.h"

namespace tobrine::cli {

namespace {

void makeValid(nlohmann::json& value) {
    if (value.is_string()) {
        value = common::validUtf8(value.get_ref<const std::string&>());
    } else if (value.is_object()) {
        // Keys are ours and plain ASCII; only the values need the care.
        for (const auto& item : value.items()) makeValid(item.value());
    } else if (value.is_array()) {
        for (auto& item : value) makeValid(item);
    }
}

}  // namespace

std::string jsonText(nlohmann::json value, int indent) {
    makeValid(value);
    // Valid by now; the replacing handler keeps even an overlooked byte from throwing.
    return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace tobrine::cli
