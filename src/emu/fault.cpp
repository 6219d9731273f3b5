/*
 * Parses a --fault rule of the form kind[:key=value,...] into a Fault. The kind is looked up in a
 * name table, then the cmd, skip, count and value settings are applied in order. Any problem gives
 * nullopt, with the reason written to error when error is not null.
 */
#include "emu/fault.h"

#include "emu/number_text.h"

namespace tobrine::emu {

namespace {

struct KindName {
    std::string_view name;
    Fault::Kind kind;
};

constexpr KindName kKinds[] = {
    {"no-reply", Fault::Kind::NoReply},         {"late", Fault::Kind::LateReply},
    {"short", Fault::Kind::ShortReply},         {"status", Fault::Kind::WrongStatus},
    {"bad-data", Fault::Kind::BadData},         {"nak", Fault::Kind::BootNak},
    {"boot-silence", Fault::Kind::BootSilence}, {"disconnect", Fault::Kind::Disconnect},
};

// Lets each failure report its reason and return in one statement.
std::optional<Fault> failWith(std::string* error, std::string text) {
    if (error != nullptr) *error = std::move(text);
    return std::nullopt;
}

}  // namespace

std::optional<Fault> parseFault(std::string_view rule, std::string* error) {
    const auto colon = rule.find(':');
    const std::string_view kindName = rule.substr(0, colon);
    Fault fault;
    bool known = false;
    // There is no break; the names are distinct, so at most one entry matches.
    for (const auto& k : kKinds)
        if (k.name == kindName) {
            fault.kind = k.kind;
            known = true;
        }
    if (!known) return failWith(error, "unknown fault kind '" + std::string(kindName) + "'");

    // "late:cmd=3,count=2" gives LateReply with command 3 and count 2. "nak" and "nak:" both keep
    // every default.
    std::string_view rest = colon == std::string_view::npos ? "" : rule.substr(colon + 1);
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        const std::string_view item = rest.substr(0, comma);
        // A trailing comma leaves rest empty and ends the loop. An empty item, as in "a=1,,b=2",
        // has no '=' and is rejected.
        rest = comma == std::string_view::npos ? "" : rest.substr(comma + 1);
        const auto eq = item.find('=');
        std::uint32_t v = 0;
        if (eq == std::string_view::npos || !parseNumber(item.substr(eq + 1), 0xFFFFFFFF, v))
            return failWith(error, "bad fault setting '" + std::string(item) + "'");
        const std::string_view key = item.substr(0, eq);
        // A key given twice keeps its last value.
        if (key == "cmd") {
            fault.command = static_cast<int>(v);
        } else if (key == "skip") {
            fault.skip = v;
        } else if (key == "count") {
            fault.count = v;
        } else if (key == "value") {
            fault.value = v;
            // valueGiven marks an explicit value, so value=0 can be told apart from the default.
            fault.valueGiven = true;
        } else {
            return failWith(error, "unknown fault setting '" + std::string(key) + "'");
        }
    }
    return fault;
}

}  // namespace tobrine::emu
