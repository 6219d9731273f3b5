/*
 * Keeps the settings file as an ordered list of lines, so a load followed by a save changes only
 * the values that were set. parse puts the lines before the first group in the preamble and the
 * rest into their groups; each value line keeps its name, its typed value when the text can be
 * read, and the whole line as read. Getters go through find, which yields a line only when it has
 * the asked-for type. Setters go through slot, which finds or makes the line, and they clear
 * readAs so that toText spells the new value anew.
 */
#include "common/settings_store.h"

#include <cstdlib>
#include <system_error>

#include "common/file_io.h"
#include "common/format.h"
#include "common/text.h"

namespace tobrine::common {

namespace {

// A CR left by a file with DOS line ends goes with the blanks at the end of a line.
std::string_view trimLine(std::string_view s) {
    return trimEnd(trimStart(s), " \t\r");
}

std::optional<std::uint32_t> parseHexNumber(std::string_view s) {
    // More than eight digits is refused even when they are leading zeros, so a dword holds at most
    // eight hex digits; "0007a120" gives 500000.
    if (s.size() > 8) return std::nullopt;
    const auto v = parseNumber(s, 0xFFFFFFFFu, NumberSyntax::Hex);
    if (!v) return std::nullopt;
    return static_cast<std::uint32_t>(*v);
}

std::optional<std::uint32_t> parseDecimalNumber(std::string_view s) {
    // Ten digits is the most that fits 32 bits; the limit passed to parseNumber refuses larger
    // ten-digit values.
    if (s.size() > 10) return std::nullopt;
    const auto v = parseNumber(s, 0xFFFFFFFFu, NumberSyntax::Decimal);
    if (!v) return std::nullopt;
    return static_cast<std::uint32_t>(*v);
}

// Each comma-separated item must be exactly two hex digits once trimmed: "ff, 0a" gives {0xff,
// 0x0a}, while "f", "fff" or a trailing comma makes the whole value unreadable.
std::optional<std::vector<std::uint8_t>> parseHexBytes(std::string_view s) {
    std::vector<std::uint8_t> bytes;
    s = trimLine(s);
    // An empty list is a binary value of no bytes, not a failure.
    if (s.empty()) return bytes;
    while (true) {
        const std::size_t comma = s.find(',');
        const std::string_view item = trimLine(s.substr(0, comma));
        const auto byte =
            item.size() == 2 ? parseNumber(item, 0xFF, NumberSyntax::Hex) : std::nullopt;
        if (!byte) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(*byte));
        if (comma == std::string_view::npos) return bytes;
        s.remove_prefix(comma + 1);
    }
}

std::optional<std::string> parseQuoted(std::string_view s) {
    if (s.size() < 2 || s.front() != '"') return std::nullopt;
    std::string text;
    for (std::size_t i = 1; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') {
            // Anything but blanks after the closing quote, as in "a" x, makes the value
            // unreadable.
            if (!trimLine(s.substr(i + 1)).empty()) return std::nullopt;
            return text;
        }
        if (c != '\\') {
            text.push_back(c);
            continue;
        }
        // A backslash with nothing after it cannot be an escape.
        if (++i == s.size()) return std::nullopt;
        switch (s[i]) {
            case '\\':
                text.push_back('\\');
                break;
            case '"':
                text.push_back('"');
                break;
            case 'n':
                text.push_back('\n');
                break;
            case 'r':
                text.push_back('\r');
                break;
            case 't':
                text.push_back('\t');
                break;
            default:
                return std::nullopt;
        }
    }
    return std::nullopt;  // no closing quote
}

// The inverse of parseQuoted: the same five characters are escaped and every other byte is copied
// as it is, so parseQuoted(quote(t)) gives t back.
std::string quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out.push_back(c);
        }
    }
    return out + "\"";
}

}  // namespace

std::filesystem::path SettingsStore::defaultPath() {
    // A variable that is set but empty counts as unset.
    if (const char* explicitPath = std::getenv(kSettingsPathVariable);
        explicitPath && *explicitPath)
        return explicitPath;
    std::filesystem::path base;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) {
        base = config;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".config";
    } else {
        // With neither XDG_CONFIG_HOME nor HOME there is no path; callers get an empty one.
        return {};
    }
    return base / "Tarvelon" / "MarrowpineSuite.conf";
}

SettingsStore::LoadResult SettingsStore::load(const std::filesystem::path& path) {
    *this = SettingsStore{};
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // Tested before ec, so a missing file gives NoFile whatever ec holds.
    if (status.type() == std::filesystem::file_type::not_found) return LoadResult::NoFile;
    // A folder, FIFO or device is refused here without being opened.
    if (ec || !std::filesystem::is_regular_file(status)) return LoadResult::Unreadable;
    // Refused by its size before reading: settings are a few kilobytes.
    const auto bytes = readFile(path, nullptr, kLargestSettingsFile);
    // readFile checks the type and size again, since the file may change after the status call.
    if (!bytes) return LoadResult::Unreadable;
    *this = parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    return LoadResult::Loaded;
}

bool SettingsStore::save(const std::filesystem::path& path, std::string* error) const {
    if (path.has_parent_path()) {
        std::error_code ec;
        // A failure here is not reported on its own; it shows up as the error from
        // writeFileAtomically.
        std::filesystem::create_directories(path.parent_path(), ec);
    }
    const std::string text = toText();
    return writeFileAtomically(path,
                               std::span<const std::uint8_t>(
                                   reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                               error);
}

SettingsStore SettingsStore::parse(std::string_view text) {
    SettingsStore store;
    // Points at the preamble until the first group header; it is taken again right after each
    // push_back, because growing groups_ moves the Group objects.
    std::vector<Line>* lines = &store.preamble_;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view rawLine = text.substr(0, end);
        // The last line may lack a '\n'; a text ending in '\n' yields no empty line after it.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::string_view line = trimLine(rawLine);

        // "[ Foo ]" opens group "Foo". A repeated name opens a second Group, and find and slot
        // search them in file order.
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            store.groups_.push_back({std::string(trimLine(line.substr(1, line.size() - 2))), {}});
            lines = &store.groups_.back().lines;
            continue;
        }
        const std::size_t equals = line.find('=');
        const bool comment = line.empty() || line.front() == ';' || line.front() == '#';
        // Comments, lines without '=' and lines with an empty name are kept as raw text with no
        // name, and toText writes them back trimmed.
        if (comment || equals == std::string_view::npos ||
            trimLine(line.substr(0, equals)).empty()) {
            Line kept;
            kept.raw = std::string(trimLine(rawLine));
            lines->push_back(std::move(kept));
            continue;
        }

        Line entry;
        entry.name = std::string(trimLine(line.substr(0, equals)));
        const std::string_view value = trimLine(line.substr(equals + 1));
        entry.raw = std::string(value);
        // readAs is the trimmed line, so an unchanged entry is written back without its
        // surrounding blanks or CR.
        entry.readAs = std::string(line);
        // A value that fails its syntax, such as dword:xyz, stays Unreadable: find never returns
        // it, but toText writes it back through readAs.
        if (value.starts_with("dword:")) {
            if (auto n = parseHexNumber(value.substr(6)))
                entry.type = Type::Number, entry.number = *n;
        } else if (value.starts_with("hex:")) {
            if (auto b = parseHexBytes(value.substr(4)))
                entry.type = Type::Binary, entry.bytes = *b;
        } else if (value.starts_with("\"")) {
            if (auto s = parseQuoted(value)) {
                entry.type = Type::Text;
                entry.bytes.assign(s->begin(), s->end());
            }
        } else if (auto n = parseDecimalNumber(value)) {
            entry.type = Type::Number;
            entry.number = *n;
        }
        lines->push_back(std::move(entry));
    }
    return store;
}

std::string SettingsStore::toText() const {
    std::string out;
    auto writeLines = [&out](const std::vector<Line>& lines) {
        for (const Line& line : lines) {
            if (line.name.empty()) {
                out += line.raw + "\n";
                continue;
            }
            // Only a line changed by a setter has an empty readAs, so only such lines are
            // respelled below.
            if (!line.readAs.empty()) {
                out += line.readAs + "\n";
                continue;
            }
            out += line.name + "=";
            switch (line.type) {
                case Type::Number:
                    out += format("dword:%08x", line.number);
                    break;
                case Type::Text:
                    out += quote(std::string(line.bytes.begin(), line.bytes.end()));
                    break;
                case Type::Binary:
                    out += "hex:";
                    for (std::size_t i = 0; i < line.bytes.size(); ++i)
                        out += format(i ? ",%02x" : "%02x", line.bytes[i]);
                    break;
                case Type::Unreadable:
                    out += line.raw;
                    break;
            }
            out += "\n";
        }
    };
    writeLines(preamble_);
    for (const Group& group : groups_) {
        out += "[" + group.name + "]\n";
        writeLines(group.lines);
    }
    return out;
}

const SettingsStore::Line* SettingsStore::find(std::string_view group, std::string_view name,
                                               Type type) const {
    // The first line that matches the name decides the result: if its type is wrong, the result is
    // nullptr, and later duplicates or later groups of the same name are never looked at.
    for (const Group& g : groups_) {
        if (!equalsIgnoringCase(g.name, group)) continue;
        for (const Line& line : g.lines)
            if (!line.name.empty() && equalsIgnoringCase(line.name, name))
                return line.type == type ? &line : nullptr;
    }
    return nullptr;
}

// Looks for the name in every group of that name; a new line goes into the first such group, and a
// group that does not exist is added at the end.
SettingsStore::Line& SettingsStore::slot(std::string_view group, std::string_view name) {
    Group* target = nullptr;
    for (Group& g : groups_) {
        if (!equalsIgnoringCase(g.name, group)) continue;
        if (!target) target = &g;
        for (Line& line : g.lines)
            if (!line.name.empty() && equalsIgnoringCase(line.name, name)) return line;
    }
    if (!target) {
        groups_.push_back({std::string(group), {}});
        target = &groups_.back();
    }
    // Blank lines at the group's end stay at the end, before the next group.
    auto at = target->lines.end();
    // For lines [a=1, blank, blank], the new line goes in at index 1. Comments are not skipped,
    // since their raw text is not empty.
    while (at != target->lines.begin() && std::prev(at)->name.empty() && std::prev(at)->raw.empty())
        --at;
    Line created;
    created.name = std::string(name);
    // The reference points into the group's vector and stays valid only until the store's lines or
    // groups change again.
    return *target->lines.insert(at, std::move(created));
}

std::optional<std::uint32_t> SettingsStore::number(std::string_view group,
                                                   std::string_view name) const {
    const Line* line = find(group, name, Type::Number);
    return line ? std::optional(line->number) : std::nullopt;
}

std::optional<std::string> SettingsStore::text(std::string_view group,
                                               std::string_view name) const {
    const Line* line = find(group, name, Type::Text);
    return line ? std::optional(std::string(line->bytes.begin(), line->bytes.end())) : std::nullopt;
}

std::optional<std::vector<std::uint8_t>> SettingsStore::binary(std::string_view group,
                                                               std::string_view name) const {
    const Line* line = find(group, name, Type::Binary);
    return line ? std::optional(line->bytes) : std::nullopt;
}

void SettingsStore::setNumber(std::string_view group, std::string_view name, std::uint32_t value) {
    Line& line = slot(group, name);
    // Without this, toText would write the old line back and the new value would be lost.
    line.readAs.clear();
    line.type = Type::Number;
    line.number = value;
    // Clears any text or binary bytes left from an earlier type.
    line.bytes.clear();
}

void SettingsStore::setText(std::string_view group, std::string_view name, std::string_view value) {
    Line& line = slot(group, name);
    line.readAs.clear();
    line.type = Type::Text;
    line.bytes.assign(value.begin(), value.end());
}

void SettingsStore::setBinary(std::string_view group, std::string_view name,
                              const std::vector<std::uint8_t>& value) {
    Line& line = slot(group, name);
    line.readAs.clear();
    line.type = Type::Binary;
    line.bytes = value;
}

}  // namespace tobrine::common
