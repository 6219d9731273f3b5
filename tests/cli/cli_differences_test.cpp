// Every difference between what a device holds and a project file, and between two files.
#include <nlohmann/json.hpp>

#include "cli_test_fixture.h"
#include "event_schema.h"

namespace tobrine::cli {
namespace {

// Two projects: a small SPI image at area 0, and a 300 KB one at 0x10000.
class CliDifferences : public CliEndToEnd {
  protected:
    // Checks how tobrine-cli reports differences. verify is run against a device whose flash was
    // changed, with and without --all-differences. diff is run between two project files and
    // between a file and a device. Before each test SetUp packs two SPI projects into two.pprj.
    // The first test writes them to the emulator and flips bytes in its state file while it is
    // stopped; the second edits the packed file's bytes directly.
    void SetUp() override {
        CliEndToEnd::SetUp();
        const fs::path demo = fs::path(TOBRINE_TEST_DATA_DIR) / ".." / ".." / "demo";
        copy(demo / "spi_image.bin", "spi_image.bin");
        Bytes big(300000);
        // The bytes run 7, 20, 33, … and wrap modulo 256, so the 300000-byte image is not uniform.
        for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 13 + 7);
        write("big.bin", big);
        std::ofstream(path("two.toml")) << R"(
[[project]]
description = "first"
family = "FLASH"
interface = "SPI"
part = "M25P16"
data = "spi_image.bin"

[[project]]
description = "second"
family = "FLASH"
interface = "SPI"
part = "M25P16"
data = "big.bin"
)";
        // With --flash 4M the file is packed without any device, and SetUp stops there if packing
        // fails.
        ASSERT_EQ(cli({"pack", path("two.toml"), "-o", path("two.pprj"), "--flash", "4M"}).status,
                  0);
    }
};

TEST_F(CliDifferences, VerifyReportsEveryChangedByteOfTheDevice) {
    startEmu();
    ASSERT_EQ(cli({"write", path("two.pprj"), "--port", port()}).status, 0);
    // Verifying the file that was just written gives status 0 and zero differences, even with
    // --all-differences.
    CliRun same = cli({"verify", path("two.pprj"), "--port", port(), "--all-differences"});
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_NE(same.err.find("0 differing ranges, 0 bytes"), std::string::npos) << same.err;

    // Three bytes far apart, in two projects, changed in the device's flash.
    emu_.stop();
    auto flash = common::readFile(path("flash.bin"));
    ASSERT_TRUE(flash);
    // 0x200 lies in the first project. 0x10400 and 0x50000 lie in the second, which starts at
    // 0x10000 and spans 300000 bytes, ending near 0x593E0.
    const std::uint32_t changed[] = {0x200, 0x10400, 0x50000};
    // XOR with 0xFF flips every bit, so each found byte checked below equals expected ^ 0xFF.
    for (const auto at : changed) (*flash)[at] ^= 0xFF;
    write("flash.bin", *flash);
    startEmu();

    CliRun json =
        cli({"verify", path("two.pprj"), "--port", port(), "--all-differences", "--json"});
    // A verify that finds differences ends with status 1.
    EXPECT_EQ(json.status, 1) << json.err;
    std::string problem;
    const auto events = testing::parseEventLines(json.out, problem);
    EXPECT_EQ(problem, "");
    std::vector<nlohmann::json> differences;
    for (const auto& e : events)
        if (e["type"] == "difference") differences.push_back(e);
    ASSERT_EQ(differences.size(), 3U) << json.out;
    // Project numbers are 1-based, so the last two changes fall in project 2.
    const int projects[] = {1, 2, 2};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& d = differences[i];
        EXPECT_EQ(d["project"], projects[i]);
        // area_address is the same flash address that was flipped, and each change is a one-byte
        // range.
        EXPECT_EQ(d["area_address"], changed[i]);
        EXPECT_EQ(d["length"], 1);
        EXPECT_EQ(d["region"], "data");
        EXPECT_TRUE(d["file_address"].is_number());
        EXPECT_EQ(d["found"].get<int>(), d["expected"].get<int>() ^ 0xFF);
    }
    // The result still names the verify's failure and its first difference.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["type"], "result");
    EXPECT_EQ(events.back()["code_text"], "0x10010023");
    EXPECT_EQ(events.back()["text"], "Failed to verify");
    // The result keeps only the first difference, 0x200, even though all three were listed before
    // it.
    EXPECT_EQ(events.back()["difference"]["area_address"], 0x200);

    CliRun text = cli({"verify", path("two.pprj"), "--port", port(), "--all-differences"});
    EXPECT_EQ(text.status, 1);
    // In text form each difference gets a line, and the total follows.
    EXPECT_NE(text.err.find("project 2 (second) differs at 0x00050000 of the project area"),
              std::string::npos)
        << text.err;
    EXPECT_NE(text.err.find("3 differing ranges, 3 bytes"), std::string::npos) << text.err;
    // Without the flag only the first difference is told, as before.
    CliRun first = cli({"verify", path("two.pprj"), "--port", port()});
    // Without the flag only the first difference, 0x200, is reported, and the last one, 0x50000,
    // is never mentioned.
    EXPECT_EQ(first.status, 1);
    EXPECT_NE(first.err.find("differs first at 0x00000200"), std::string::npos) << first.err;
    EXPECT_EQ(first.err.find("0x00050000"), std::string::npos) << first.err;
}

TEST_F(CliDifferences, DiffOfFilesAndOfAFileAndADevice) {
    // A file compared with itself prints "equal" and exits with status 0.
    CliRun self = cli({"diff", path("two.pprj"), path("two.pprj")});
    EXPECT_EQ(self.status, 0) << self.err;
    EXPECT_NE(self.out.find("equal\n"), std::string::npos) << self.out;

    // One changed description and one changed data byte.
    auto bytes = common::readFile(path("two.pprj"));
    ASSERT_TRUE(bytes);
    // The first project starts at byte 20 of the file. Its size, read big-endian 31 bytes into it,
    // gives where the second project starts.
    const std::size_t firstProject = 20;
    const std::uint32_t firstSize = common::getBe32(bytes->data() + firstProject + 31);
    const std::size_t second = firstProject + firstSize;
    (*bytes)[second + 37] = 'S';  // "second" -> "Second"
    (*bytes)[second + 256 + 5000] ^= 0x01;
    write("changed.pprj", *bytes);
    CliRun changed = cli({"diff", path("two.pprj"), path("changed.pprj"), "--json"});
    EXPECT_EQ(changed.status, 1) << changed.err;
    const auto out = nlohmann::json::parse(changed.out, nullptr, false);
    ASSERT_TRUE(out.is_object()) << changed.out;
    // One project differs, with one field, one range and one byte.
    EXPECT_EQ(out["differing_projects"], 1);
    EXPECT_EQ(out["fields"], 1);
    EXPECT_EQ(out["ranges"], 1);
    EXPECT_EQ(out["bytes"], 1);
    // projects is indexed from 0, so [1] is the changed second project and [0] the unchanged
    // first.
    const auto& project = out["projects"][1];
    EXPECT_EQ(project["fields"][0]["field"], "description");
    EXPECT_EQ(project["fields"][0]["b"], "Second");
    EXPECT_EQ(project["ranges"][0]["offset"], 256 + 5000);
    EXPECT_NE(project["checksum_a"], project["checksum_b"]);
    EXPECT_EQ(out["projects"][0]["equal"], true);

    CliRun missing = cli({"diff", path("two.pprj"), path("absent.pprj")});
    // Both a missing second file and a single file without --port end with status 2.
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(cli({"diff", path("two.pprj")}).status, 2);

    startEmu();
    ASSERT_EQ(cli({"write", path("two.pprj"), "--port", port()}).status, 0);
    // With --port the file is compared with what the device holds, and the file just written is
    // equal to it.
    CliRun device = cli({"diff", path("two.pprj"), "--port", port()});
    EXPECT_EQ(device.status, 0) << device.out << device.err;
    CliRun differs = cli({"diff", path("changed.pprj"), "--port", port()});
    EXPECT_EQ(differs.status, 1) << differs.err;
    // The file's value is on the left and the device's on the right: "Second" comes from
    // changed.pprj, "second" from the device.
    EXPECT_NE(differs.out.find("description: \"Second\" -> \"second\""), std::string::npos)
        << differs.out;
}

}  // namespace
}  // namespace tobrine::cli
