/*
 * Checks each line of a --json run's output against a fixed event schema. parseEventLines splits
 * the output into lines, parses each one and passes it to schemaProblem. schemaProblem merges the
 * common key table with the table for the event's type, checks that every listed key is present
 * with its kind through hasKind, and then rejects any key not listed. Parsing stops at the first
 * bad line, which leaves its reason in `problem` and returns the events before it.
 */
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The event schema as the README documents it, checked field by field: every key of an
// event's type present with its type, and no key that the schema does not name.
namespace tobrine::cli::testing {

// The JSON type a schema field must hold; each Nullable kind also accepts null.
enum class Kind {
    String,
    NullableString,
    Integer,
    NullableInteger,
    Boolean,
    Number,
    NullableNumber,
    Object
};

inline bool hasKind(const nlohmann::json& v, Kind kind) {
    switch (kind) {
        case Kind::String:
            return v.is_string();
        case Kind::NullableString:
            return v.is_null() || v.is_string();
        case Kind::Integer:
            return v.is_number_integer();
        case Kind::NullableInteger:
            return v.is_null() || v.is_number_integer();
        case Kind::Boolean:
            return v.is_boolean();
        case Kind::Number:
            return v.is_number();
        case Kind::NullableNumber:
            return v.is_null() || v.is_number();
        // Object has no Nullable twin and accepts null itself, so a result's difference and
        // checksums may be null or an object.
        case Kind::Object:
            return v.is_null() || v.is_object();
    }
    // Reached only for a value outside the enumerators; it keeps every path returning.
    return false;
}

// Empty when event follows schema version 1, else what is wrong.
inline std::string schemaProblem(const nlohmann::json& event) {
    using Fields = std::map<std::string, Kind>;
    // Keys every event carries, whatever its type; each type's own keys are added to these.
    const Fields common{{"schema", Kind::Integer},
                        {"type", Kind::String},
                        {"operation", Kind::String},
                        {"port", Kind::NullableString},
                        {"serial_number", Kind::NullableString},
                        {"project", Kind::NullableInteger},
                        {"projects", Kind::NullableInteger},
                        {"phase", Kind::NullableString}};
    // The extra keys of each of the seven event types; a type not named here is refused.
    const std::map<std::string, Fields> byType{
        {"status", {{"text", Kind::String}}},
        {"progress",
         {{"bytes_done", Kind::Integer},
          {"bytes_total", Kind::Integer},
          {"percent", Kind::Integer}}},
        {"message", {{"level", Kind::String}, {"text", Kind::String}}},
        {"question",
         {{"text", Kind::String}, {"answer", Kind::Boolean}, {"answered_by", Kind::String}}},
        {"result",
         {{"ok", Kind::Boolean},
          {"code", Kind::NullableInteger},
          {"code_text", Kind::NullableString},
          {"text", Kind::String},
          {"bytes", Kind::Integer},
          {"seconds", Kind::Number},
          {"difference", Kind::Object},
          {"checksums", Kind::Object}}},
        {"difference",
         {{"region", Kind::String},
          {"area_address", Kind::Integer},
          {"file_address", Kind::NullableInteger},
          {"length", Kind::Integer},
          {"expected", Kind::NullableInteger},
          {"found", Kind::NullableInteger}}},
        {"station",
         {{"final", Kind::Boolean},
          {"verdict", Kind::NullableString},
          {"text", Kind::NullableString},
          {"seconds", Kind::NullableNumber},
          {"seconds_to_first_frame", Kind::NullableNumber},
          {"station", Kind::String},
          {"passed", Kind::Integer},
          {"failed", Kind::Integer},
          {"yield_percent", Kind::Number},
          {"mean_seconds", Kind::Number},
          {"p95_seconds", Kind::Number},
          {"devices_this_run", Kind::Integer},
          {"mean_seconds_to_first_frame", Kind::Number}}},
    };
    if (!event.is_object()) return "not an object";
    // value() yields 0 for an absent key, so a missing schema is reported as "schema is not 1"
    // rather than "missing schema".
    if (event.value("schema", 0) != 1) return "schema is not 1";
    // A missing type becomes the empty string, which matches no entry and is reported as an
    // unknown type.
    const auto type = byType.find(event.value("type", std::string()));
    if (type == byType.end()) return "unknown type";
    Fields fields = common;
    // insert keeps an existing entry, so a type's table cannot change the kind of a common key.
    fields.insert(type->second.begin(), type->second.end());
    // std::map walks keys alphabetically, so the reported key is the first in that order: an event
    // lacking both port and phase reports "missing phase".
    for (const auto& [key, kind] : fields) {
        if (!event.contains(key)) return "missing " + key;
        if (!hasKind(event[key], kind)) return "wrong type of " + key;
    }
    // Only after every expected key passes are extra keys looked for; one stray key fails the
    // event.
    for (const auto& [key, value] : event.items())
        if (!fields.count(key)) return "unexpected " + key;
    if (type->first == "message") {
        const std::string level = event["level"];
        if (level != "error" && level != "warning" && level != "information") return "level";
    }
    // A null difference passes; an object must hold these three keys, and its other keys are not
    // checked.
    if (type->first == "result" && event["difference"].is_object()) {
        for (const char* key : {"area_address", "expected", "found"})
            if (!event["difference"].contains(key)) return std::string("difference lacks ") + key;
    }
    return {};
}

// Every line of a --json run's output parsed and checked; the events in order.
inline std::vector<nlohmann::json> parseEventLines(const std::string& out, std::string& problem) {
    // Events that passed, in output order; on failure they are returned up to the bad line.
    std::vector<nlohmann::json> events;
    std::size_t start = 0;
    while (start < out.size()) {
        const std::size_t end = out.find('\n', start);
        const std::string line = out.substr(start, end - start);
        // With no further newline, end is npos: substr takes the rest and start jumps to the end,
        // so "a\n\nb" yields "a", "", "b".
        start = end == std::string::npos ? out.size() : end + 1;
        // Skips blank lines, including the empty tail after a final newline.
        if (line.empty()) continue;
        // With exceptions off, bad JSON comes back as a discarded value instead of throwing.
        const auto event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_discarded()) {
            problem = "not JSON: " + line;
            return events;
        }
        if (const std::string p = schemaProblem(event); !p.empty()) {
            problem = p + ": " + line;
            return events;
        }
        events.push_back(event);
    }
    return events;
}

}  // namespace tobrine::cli::testing
