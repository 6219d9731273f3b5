#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The suite's settings: one INI file with typed values, grouped like registry keys.
//
//   [MarrowpineSuite]
//   Baud=dword:0007a120          ; 32-bit number (hex); a plain decimal number is read too
//   [MarrowpineSuite/FLASH_SPI]
//   01_Name="Unknown"            ; string, \" \\ \n \r \t escaped
//   22_SE_BIT_MASK=hex:ff,ff     ; binary
//
// A value is asked for with the type it must have; a value of another type, or one whose text
// cannot be read, is missing to the caller. Group and value names compare without case, as
// registry names do. Lines the store does not understand, and values nobody set, are kept as
// they are when it saves.
namespace tobrine::common {

inline constexpr std::string_view kSettingsGroup = "MarrowpineSuite";
inline constexpr std::string_view kSpiTargetGroup = "MarrowpineSuite/FLASH_SPI";

// The environment variable that names another settings file.
inline constexpr const char* kSettingsPathVariable = "TOBRINE_SETTINGS";
// A settings file from this size on is not read (it is a few kilobytes; the SPI targets add a
// few hundred bytes each).
inline constexpr std::uint64_t kLargestSettingsFile = std::uint64_t{16} * 1024 * 1024;

class SettingsStore {
  public:
    enum class LoadResult { Loaded, NoFile, Unreadable };

    // $TOBRINE_SETTINGS, else $XDG_CONFIG_HOME/Tarvelon/MarrowpineSuite.conf, else
    // ~/.config/Tarvelon/MarrowpineSuite.conf; empty when none of them can be formed.
    static std::filesystem::path defaultPath();

    // Replaces the contents with the file's. A missing file leaves the store empty (NoFile);
    // a file that exists but cannot be read leaves it empty too (Unreadable).
    LoadResult load(const std::filesystem::path& path);
    // Writes the whole store atomically, creating the folder when needed.
    bool save(const std::filesystem::path& path, std::string* error = nullptr) const;

    static SettingsStore parse(std::string_view text);
    std::string toText() const;

    std::optional<std::uint32_t> number(std::string_view group, std::string_view name) const;
    std::optional<std::string> text(std::string_view group, std::string_view name) const;
    std::optional<std::vector<std::uint8_t>> binary(std::string_view group,
                                                    std::string_view name) const;

    void setNumber(std::string_view group, std::string_view name, std::uint32_t value);
    void setText(std::string_view group, std::string_view name, std::string_view value);
    void setBinary(std::string_view group, std::string_view name,
                   const std::vector<std::uint8_t>& value);

  private:
    enum class Type { Number, Text, Binary, Unreadable };
    struct Line {
        std::string name;  // empty: a comment, blank or unparsed line kept as raw
        Type type = Type::Unreadable;
        std::uint32_t number = 0;
        std::vector<std::uint8_t> bytes;  // the string's characters or the binary value
        std::string raw;                  // the value text as read, or the whole kept line
        // The whole line as read; written back as it stands until the value is set, so that
        // saving never respells values it did not change.
        std::string readAs;
    };
    struct Group {
        std::string name;
        std::vector<Line> lines;
    };

    const Line* find(std::string_view group, std::string_view name, Type type) const;
    Line& slot(std::string_view group, std::string_view name);

    std::vector<Line> preamble_;  // lines before the first group
    std::vector<Group> groups_;
};

}  // namespace tobrine::common
