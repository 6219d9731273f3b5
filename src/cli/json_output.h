#pragma once

#include <nlohmann/json.hpp>
#include <string>

// JSON output that cannot throw on the texts it carries: file names, descriptions, port names
// and announcements may hold bytes that are not UTF-8, which nlohmann::json refuses to dump.
namespace tobrine::cli {

// The value's text (indent as for dump), every string in it made valid UTF-8 first.
std::string jsonText(nlohmann::json value, int indent = -1);

// An empty text as null, as the outputs give a value nobody knows.
inline nlohmann::json textOrNull(const std::string& text) {
    return text.empty() ? nlohmann::json() : nlohmann::json(text);
}

}  // namespace tobrine::cli
