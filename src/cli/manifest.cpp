/*
 * Reads a TOML manifest and checks it into a Manifest whose projects map each key to a typed value
 * and the line it came from. parseManifest parses the text with toml++, refuses any top-level key
 * but project, requires project to be an array of tables, then checks every key of each table
 * against kKeys, converts its value with take and finally looks for the required keys. The first
 * problem found is returned as a ManifestError built by manifestError. loadManifest reads the file
 * under a size cap and hands its bytes to parseManifest.
 */
#include "cli/manifest.h"

#include "cli/suggestions.h"

#include <toml++/toml.h>
#include <array>
#include <sstream>
#include <string_view>

#include "common/file_io.h"

namespace tobrine::cli {
namespace {

// The value types a key accepts; TextOrInteger takes either a string or an integer.
enum class Kind { Text, Integer, Boolean, TextOrInteger };

struct KeyField {
    std::string_view name;
    Kind kind;
    bool required;
};

// Every key a [[project]] table may hold. Its order also sets the suggestion list for unknown keys
// and which missing required key is reported first: "description" before "family" before "data".
constexpr std::array<KeyField, 24> kKeys{{
    {"description", Kind::Text, true},
    {"family", Kind::TextOrInteger, true},
    {"interface", Kind::TextOrInteger, false},
    {"data", Kind::Text, true},
    {"config", Kind::Text, false},
    {"part", Kind::TextOrInteger, false},
    {"verify", Kind::Boolean, false},
    {"protect", Kind::Boolean, false},
    {"load_to_nvm", Kind::Boolean, false},
    {"erase_main", Kind::Boolean, false},
    {"erase_info", Kind::Boolean, false},
    {"erase_protected", Kind::Boolean, false},
    {"erase_bsl", Kind::Boolean, false},
    {"blank_check", Kind::Boolean, false},
    {"read_lock", Kind::Integer, false},
    {"write_lock", Kind::Integer, false},
    {"system_clock", Kind::TextOrInteger, false},
    {"scale", Kind::TextOrInteger, false},
    {"slave_address", Kind::Integer, false},
    {"chip_enable", Kind::Integer, false},
    {"device_select", Kind::TextOrInteger, false},
    {"bit_swapping", Kind::Boolean, false},
    {"voltage", Kind::TextOrInteger, false},
    {"group", Kind::TextOrInteger, false},
}};

// Linear search over kKeys; nullptr marks an unknown key.
const KeyField* findKey(std::string_view name) {
    for (const auto& key : kKeys) {
        if (key.name == name) return &key;
    }
    return nullptr;
}

// Gives the phrase that follows "must be " in a type error; the trailing return is reached only
// for a value outside the enum.
std::string_view kindText(Kind kind) {
    switch (kind) {
        case Kind::Text:
            return "a string";
        case Kind::Integer:
            return "an integer";
        case Kind::Boolean:
            return "true or false";
        case Kind::TextOrInteger:
            return "a string or an integer";
    }
    return "";
}

// Converts a node only when the key's kind allows its type. For example, TextOrInteger with
// integer 3 gives int64 3, while Integer with the string "3" gives nullopt. Booleans are never
// taken as text, and floats, arrays and tables are never taken at all.
std::optional<ManifestValue> take(const toml::node& node, Kind kind) {
    const bool text = kind == Kind::Text || kind == Kind::TextOrInteger;
    const bool integer = kind == Kind::Integer || kind == Kind::TextOrInteger;
    if (text && node.is_string()) return ManifestValue(std::string(*node.value<std::string>()));
    if (integer && node.is_integer()) return ManifestValue(*node.value<std::int64_t>());
    if (kind == Kind::Boolean && node.is_boolean()) return ManifestValue(*node.value<bool>());
    return std::nullopt;
}

int lineOf(const toml::node& node) {
    return static_cast<int>(node.source().begin.line);
}

}  // namespace

// Returns nullptr when the project lacks the key.
const ManifestEntry* ManifestProject::find(const std::string& key) const {
    auto it = entries.find(key);
    return it == entries.end() ? nullptr : &it->second;
}

std::string manifestError(const std::filesystem::path& path, int line, std::string_view key,
                          std::string_view what) {
    std::ostringstream out;
    out << path.string() << ":" << line << ": ";
    if (!key.empty()) out << "key '" << key << "': ";
    out << what;
    return out.str();
}

std::variant<Manifest, ManifestError> parseManifest(std::string_view text,
                                                    const std::filesystem::path& path) {
    toml::table root;
    try {
        // A syntax error comes back as a toml::parse_error and is reported at the line toml++
        // gives for it, with no key.
        root = toml::parse(text, path.string());
    } catch (const toml::parse_error& error) {
        return ManifestError{manifestError(path, static_cast<int>(error.source().begin.line), "",
                                           std::string(error.description()))};
    }

    Manifest manifest;
    manifest.folder = path.parent_path();
    // Stray top-level keys are reported before the project list is looked at.
    for (const auto& [key, node] : root) {
        if (key.str() != "project") {
            return ManifestError{manifestError(path, lineOf(node), key.str(),
                                               "unknown key (projects go in [[project]] tables)")};
        }
    }
    const toml::node* projects = root.get("project");
    if (!projects) return ManifestError{manifestError(path, 1, "project", "no [[project]] table")};
    const toml::array* list = projects->as_array();
    // Refuses forms such as project = 1, project = [1] or a single [project] table.
    if (!list || !list->is_array_of_tables()) {
        return ManifestError{
            manifestError(path, lineOf(*projects), "project", "must be written [[project]]")};
    }

    for (const toml::node& element : *list) {
        // Each element is a table, as the array-of-tables check above requires.
        const toml::table& table = *element.as_table();
        ManifestProject project;
        project.line = lineOf(table);
        for (const auto& [key, node] : table) {
            const KeyField* field = findKey(key.str());
            if (!field) {
                std::vector<std::string> keys;
                keys.reserve(std::size(kKeys));
                for (const auto& k : kKeys) keys.emplace_back(k.name);
                return ManifestError{
                    manifestError(path, lineOf(node), key.str(),
                                  "unknown key" + suggestionText(key.str(), keys))};
            }
            auto value = take(node, field->kind);
            if (!value) {
                return ManifestError{
                    manifestError(path, lineOf(node), key.str(),
                                  "must be " + std::string(kindText(field->kind)))};
            }
            // Each entry keeps its line so that errors raised later, while the project is built,
            // can name it.
            project.entries.emplace(std::string(key.str()), ManifestEntry{*value, lineOf(node)});
        }
        // Required keys are checked only after every present key has passed, so a bad type is
        // reported before a missing key.
        for (const auto& field : kKeys) {
            if (field.required && !project.find(std::string(field.name))) {
                return ManifestError{manifestError(path, project.line, field.name, "missing")};
            }
        }
        manifest.projects.push_back(std::move(project));
    }
    return manifest;
}

std::variant<Manifest, ManifestError> loadManifest(const std::filesystem::path& path) {
    // A manifest is a few lines of text; anything past this size is no manifest.
    constexpr std::uint64_t kLargestManifest = std::uint64_t{16} * 1024 * 1024;
    std::string reason;
    // The file is read with a 16 MiB cap; reason receives the read failure, which is appended to
    // the message.
    const auto bytes = common::readFile(path, &reason, kLargestManifest);
    if (!bytes) return ManifestError{"cannot open the manifest " + reason};
    return parseManifest(std::string(bytes->begin(), bytes->end()), path);
}

}  // namespace tobrine::cli
