// Project texts are stored as single-byte Windows-1252, as the device's earlier tools wrote
// them: what a manifest gives reaches the file's header bytes that way, and `show` and
// `show --json` read those bytes back alike; what Windows-1252 cannot hold is refused with the
// manifest key that gave it.
#include <nlohmann/json.hpp>

#include "cli_test_fixture.h"

namespace tobrine::cli {
namespace {

// Where the first project's texts lie in a project file: the 20-byte file header, then the
// project header.
constexpr std::size_t kFirstHeader = 20;
// Offsets from the start of the file: the description at 20 + 37 = 57, the file list at 107 and
// the data file name at 169. The tests read 50, 50 and 30 bytes from them.
constexpr std::size_t kDescription = kFirstHeader + 37;
constexpr std::size_t kFileList = kFirstHeader + 87;
constexpr std::size_t kDataFileName = kFirstHeader + 149;

// Copies `size` bytes from `at` and cuts them at the first NUL. With no NUL, find gives npos and
// substr keeps every byte. The caller must first make sure that at + size lies within the file.
std::string field(const Bytes& file, std::size_t at, std::size_t size) {
    std::string text(file.begin() + static_cast<std::ptrdiff_t>(at),
                     file.begin() + static_cast<std::ptrdiff_t>(at + size));
    return text.substr(0, text.find('\0'));
}

// Joins `times` copies of `text`; zero or fewer copies give an empty string.
std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

class StoredText : public CliEndToEnd {
  protected:
    // Removes the last output first, so a refused pack cannot leave an earlier case's file behind
    // to be read or found. It then writes a one-project manifest with both values placed between
    // TOML quotes as given, and packs it for a 4M flash.
    CliRun pack(const std::string& description, const std::string& data) {
        fs::remove(path("one.pprj"));
        std::ofstream(path("one.toml")) << "[[project]]\ndescription = \"" << description
                                        << "\"\nfamily = \"FLASH\"\ninterface = \"SPI\"\n"
                                           "part = \"M25P16\"\ndata = \""
                                        << data << "\"\n";
        return cli({"pack", path("one.toml"), "-o", path("one.pprj"), "--flash", "4M"});
    }
};

TEST_F(StoredText, ManifestTextsReachTheHeaderAsWindows1252AndEveryOutputReadsThemBack) {
    const std::string data =
        "pr\xC3\xBC"
        "fung_\xE2\x82\xAC.bin";  // "prüfung_€.bin"
    // Creates the data file under its UTF-8 name, which is the name the manifest gives.
    write(data, Bytes(100, 0x11));
    // The same name in the single-byte form the header must hold. The file list and data file name
    // fields are both checked against it.
    const std::string storedData =
        "pr\xFC"
        "fung_\x80.bin";
    // The last case is 90 bytes of UTF-8 but 45 stored bytes, and the 50-byte field gives it back
    // whole. So the room is counted in stored bytes, not manifest bytes.
    struct Case {
        const char* name;
        std::string description;
        std::string stored;
    } cases[] = {
        {"ASCII", "boot loader", "boot loader"},
        {"umlauts and sharp s", "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F", "\xE4\xF6\xFC\xDF"},
        {"euro sign", "\xE2\x82\xAC 5", "\x80 5"},
        {"45 times a umlaut", repeat("\xC3\xA4", 45), std::string(45, '\xE4')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun packed = pack(c.description, data);
        ASSERT_EQ(packed.status, 0) << packed.err;
        const Bytes file = common::readFile(path("one.pprj")).value_or(Bytes{});
        // 169 + 30 = 199, so a file longer than that keeps all three field reads in bounds, the
        // description's 57 + 50 and the file list's 107 + 50 included.
        ASSERT_GT(file.size(), kDataFileName + 30);
        EXPECT_EQ(field(file, kDescription, 50), c.stored);
        // The file list holds the data name followed by the two fixed entries.
        EXPECT_EQ(field(file, kFileList, 50), storedData + ",Built-in Config,verify");
        EXPECT_EQ(field(file, kDataFileName, 30), storedData);

        const CliRun shown = cli({"show", path("one.pprj")});
        ASSERT_EQ(shown.status, 0) << shown.err;
        // The plain output prints the description back in UTF-8, indented by two spaces on a line
        // of its own.
        EXPECT_NE(shown.out.find("  " + c.description + "\n"), std::string::npos) << shown.out;
        EXPECT_NE(shown.out.find(data + ",Built-in Config,verify"), std::string::npos) << shown.out;

        const CliRun json = cli({"show", path("one.pprj"), "--json"});
        ASSERT_EQ(json.status, 0) << json.err;
        const auto project = nlohmann::json::parse(json.out)["projects"][0];
        EXPECT_EQ(project["description"], c.description);
        EXPECT_EQ(project["file_list"], data + ",Built-in Config,verify");
        EXPECT_EQ(project["data_file_name"], data);
    }
}

TEST_F(StoredText, CharactersWindows1252CannotHoldAreRefusedWithTheirKey) {
    write("data.bin", Bytes(100, 0x11));
    // The file under this name exists, so in the data case only the name's characters can make
    // pack fail.
    write("\xCE\xA9.bin", Bytes(100, 0x11));  // "Ω.bin"
    const struct {
        std::string description, data, key;
    } cases[] = {
        {"angle \xCE\xA9", "data.bin", "description"},
        {"fine", "\xCE\xA9.bin", "data"},
    };
    for (const auto& c : cases) {
        // Each case puts the character in one key only, so the message must name that key and not
        // the other.
        SCOPED_TRACE(c.key);
        const CliRun packed = pack(c.description, c.data);
        EXPECT_NE(packed.status, 0);
        EXPECT_NE(packed.err.find("key '" + c.key +
                                  "': the character \"\xCE\xA9\" cannot be stored (project "
                                  "texts hold Windows-1252 characters only)"),
                  std::string::npos)
            << packed.err;
        // pack removed any earlier output before it ran, so this shows that a refused pack writes
        // no file.
        EXPECT_FALSE(fs::exists(path("one.pprj")));
    }
}

// A project file as the earlier tools wrote it: description "äü€" and data file "äü€.bin" in
// Windows-1252 bytes (E4 FC 80).
TEST_F(StoredText, AnEarlierToolsFileShowsTheSameTextInBothOutputs) {
    const fs::path fixture = fs::path(TOBRINE_TEST_DATA_DIR) / "text" / "windows1252.pprj";
    const Bytes file = common::readFile(fixture).value_or(Bytes{});
    ASSERT_GT(file.size(), kDataFileName + 30);
    // Asserted first, so the output checks only run on a fixture that holds the single-byte form.
    ASSERT_EQ(field(file, kDescription, 50), "\xE4\xFC\x80");
    const std::string text = "\xC3\xA4\xC3\xBC\xE2\x82\xAC";  // "äü€"

    const CliRun shown = cli({"show", fixture.string()});
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_NE(shown.out.find("  " + text + "\n"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find(text + ".bin,Built-in Config"), std::string::npos) << shown.out;

    const CliRun json = cli({"show", fixture.string(), "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const auto project = nlohmann::json::parse(json.out)["projects"][0];
    EXPECT_EQ(project["description"], text);
    EXPECT_EQ(project["data_file_name"], text + ".bin");
}

}  // namespace
}  // namespace tobrine::cli
