// CRC-32 and SHA-256 against Python's zlib and hashlib over the same bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "python_digest.h"
#include "records/checksums.h"
#include "records/crc32.h"

namespace tobrine::records {
namespace {

namespace fs = std::filesystem;

TEST(Checksums, EqualPythonsZlibAndHashlib) {
    if (!testing::pythonPresent()) GTEST_SKIP() << "needs python3 (zlib, hashlib), which is absent";
    const fs::path file =
        fs::temp_directory_path() / ("tobrine_digest_" + std::to_string(::getpid()));
    std::mt19937 random(7);
    // Around SHA-256's block and padding edges (55/56/64 bytes), the CRC's check string, and a
    // buffer long enough to pass many blocks.
    for (const std::size_t size :
         {0UL, 1UL, 9UL, 55UL, 56UL, 63UL, 64UL, 65UL, 119UL, 120UL, 100000UL}) {
        std::vector<std::uint8_t> bytes(size);
        if (size == 9) {
            const std::string check = "123456789";
            bytes.assign(check.begin(), check.end());
        } else {
            for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        }
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        const Digest d = digestOf(bytes);
        const auto expected = testing::pythonDigest(file);
        ASSERT_TRUE(expected);
        EXPECT_EQ(crcText(d.crc32) + " " + d.sha256, *expected) << size << " bytes";
    }
    fs::remove(file);
}

TEST(Checksums, CrcOfPiecesEqualsCrcOfTheWhole) {
    const std::string text = "123456789";
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              text.size());
    EXPECT_EQ(crc32(bytes), 0xCBF43926U);  // the polynomial's published check value
    EXPECT_EQ(crc32(bytes.subspan(4), crc32(bytes.first(4))), 0xCBF43926U);
}

}  // namespace
}  // namespace tobrine::records
