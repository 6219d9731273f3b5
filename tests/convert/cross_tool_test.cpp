// Data files written by independent tools (GNU objcopy, srec_cat) from a known binary must
// convert into blocks that reproduce the binary, byte for byte and address for address.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <random>

#include "convert/converter.h"
#include "convert_test_support.h"
#include "recording_sink.h"

namespace tobrine::convert {
namespace {

using testing::Block;
using testing::TempDir;

bool toolAvailable(const char* tool) {
    // The shell's command -v exits with 0 only when the tool is found; its output is discarded.
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

std::vector<std::uint8_t> randomBytes(std::size_t n, unsigned seed) {
    // A fixed seed gives the same bytes on every run, and each test uses its own seed.
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(n);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
}

std::vector<Block> convertFile(const std::filesystem::path& file) {
    ConversionRequest request;
    request.dataFile = file;
    request.target = targets::TargetCodes{targets::Family::FlashEeprom, targets::Device::Spi};
    tobrine::testing::RecordingSink sink;
    const auto result = convertDataFile(request, sink);
    // Files from these tools must convert without any message.
    EXPECT_EQ(result.status, result::kSuccess) << file;
    EXPECT_TRUE(sink.messages.empty()) << file;
    return testing::blocksOf(result.data);
}

// The first data record's type character ("1", "2", "3" for S-records).
char firstSRecordType(const std::filesystem::path& file) {
    const auto bytes = testing::readBytes(file);
    // Only S1 to S3 are accepted, so the S0 header record is skipped. The function returns '?'
    // when there is no data record.
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == 'S' && bytes[i + 1] >= '1' && bytes[i + 1] <= '3')
            return static_cast<char>(bytes[i + 1]);
    return '?';
}

class CrossTool : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test is skipped when either tool is missing.
        if (!toolAvailable("objcopy") || !toolAvailable("srec_cat"))
            GTEST_SKIP() << "objcopy or srec_cat not installed";
    }
    void run(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }
    // Wraps a path in single quotes for the shell.
    std::string q(const std::filesystem::path& p) const { return "'" + p.string() + "'"; }

    // Every byte of the binary exactly once, at base + its offset.
    void expectReproduces(const std::vector<Block>& blocks, const std::vector<std::uint8_t>& binary,
                          std::uint32_t base) {
        // emplace fails for an address seen twice, so overlapping blocks fail the test. Equal
        // sizes then rule out bytes at addresses outside the binary.
        std::map<std::uint32_t, std::uint8_t> memory;
        for (const auto& b : blocks)
            for (std::size_t i = 0; i < b.data.size(); ++i)
                EXPECT_TRUE(
                    memory.emplace(b.address + static_cast<std::uint32_t>(i), b.data[i]).second);
        ASSERT_EQ(memory.size(), binary.size());
        for (std::size_t i = 0; i < binary.size(); ++i)
            ASSERT_EQ(memory[base + static_cast<std::uint32_t>(i)], binary[i]) << "offset " << i;
    }

    TempDir dir_;
};

TEST_F(CrossTool, IntelHexFromBothTools) {
    // 40000 bytes fit below 0x10000, so every byte has a 16-bit address.
    const auto binary = randomBytes(40000, 1);
    testing::writeFile(dir_ / "in.bin", binary);
    run("objcopy -I binary -O ihex " + q(dir_ / "in.bin") + " " + q(dir_ / "objcopy.hex"));
    run("srec_cat " + q(dir_ / "in.bin") + " -binary -o " + q(dir_ / "srec_cat.hex") + " -intel");
    for (const char* name : {"objcopy.hex", "srec_cat.hex"}) {
        SCOPED_TRACE(name);
        expectReproduces(convertFile(dir_ / name), binary, 0);
    }
}

TEST_F(CrossTool, IntelHexAbove64KiBKeepsTheRecordAddresses) {
    // The extended address records are not applied: each block sits at the low 16 bits.
    const auto binary = randomBytes(70000, 2);
    testing::writeFile(dir_ / "in.bin", binary);
    run("objcopy -I binary -O ihex " + q(dir_ / "in.bin") + " " + q(dir_ / "big.hex"));
    std::vector<std::uint8_t> joined;
    for (const auto& b : convertFile(dir_ / "big.hex")) {
        // A block that begins at file offset 0x10000 must report address 0.
        EXPECT_EQ(b.address, joined.size() & 0xFFFF);
        joined.insert(joined.end(), b.data.begin(), b.data.end());
    }
    EXPECT_EQ(joined, binary);
}

TEST_F(CrossTool, SRecordsS1S2S3FromBothTools) {
    const auto binary = randomBytes(30000, 3);
    testing::writeFile(dir_ / "in.bin", binary);
    struct Case {
        const char* name;
        std::string command;
        std::uint32_t base;
        char type;
    };
    const auto in = q(dir_ / "in.bin");
    // Base 0x20000 needs more than 16 bits, so objcopy writes S2. 0x8000000 is forced to S3. For
    // srec_cat, address lengths 3 and 4 select S2 and S3.
    const Case cases[] = {
        {"objcopy.shex", "objcopy -I binary -O srec " + in + " " + q(dir_ / "objcopy.shex"), 0,
         '1'},
        {"objcopy2.shex",
         "objcopy -I binary -O srec --change-addresses 0x20000 " + in + " " +
             q(dir_ / "objcopy2.shex"),
         0x20000, '2'},
        {"objcopy3.shex",
         "objcopy -I binary -O srec --srec-forceS3 --change-addresses 0x8000000 " + in + " " +
             q(dir_ / "objcopy3.shex"),
         0x8000000, '3'},
        {"srec_cat1.shex",
         "srec_cat " + in + " -binary -o " + q(dir_ / "srec_cat1.shex") + " -motorola", 0, '1'},
        {"srec_cat2.shex",
         "srec_cat " + in + " -binary -offset 0x123456 -o " + q(dir_ / "srec_cat2.shex") +
             " -motorola -address-length=3",
         0x123456, '2'},
        {"srec_cat3.shex",
         "srec_cat " + in + " -binary -offset 0x20000000 -o " + q(dir_ / "srec_cat3.shex") +
             " -motorola -address-length=4",
         0x20000000, '3'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run(c.command);
        // This confirms that each command really produced the record type the case is meant to
        // test.
        EXPECT_EQ(firstSRecordType(dir_ / c.name), c.type);
        const auto blocks = convertFile(dir_ / c.name);
        EXPECT_EQ(blocks.size(), 1u);  // contiguous records merge
        expectReproduces(blocks, binary, c.base);
    }
}

}  // namespace
}  // namespace tobrine::convert
