/*
 * Checks the fixed-width byte order helpers and ByteReader. For 16, 24 and 32 bits, each put
 * writes the value in big- or little-endian order and the matching get reads it back. ByteReader
 * reads a byte vector in sequence and gives an empty optional or false once a read runs past the
 * end. After one failed read it stays failed, with nothing remaining.
 */
#include "common/byte_order.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace tobrine::common {
namespace {

TEST(ByteOrder, PutsAndGetsEveryWidthInBothOrders) {
    std::array<std::uint8_t, 4> b{};
    putBe32(b.data(), 0x12345678);
    EXPECT_EQ(b, (std::array<std::uint8_t, 4>{0x12, 0x34, 0x56, 0x78}));
    EXPECT_EQ(getBe32(b.data()), 0x12345678u);
    putLe32(b.data(), 0x12345678);
    EXPECT_EQ(b, (std::array<std::uint8_t, 4>{0x78, 0x56, 0x34, 0x12}));
    EXPECT_EQ(getLe32(b.data()), 0x12345678u);

    // The buffer is cleared so the fourth byte, still zero afterwards, shows that a 24-bit put
    // writes three bytes only.
    b = {};
    putBe24(b.data(), 0xABCDEF);
    EXPECT_EQ(b, (std::array<std::uint8_t, 4>{0xAB, 0xCD, 0xEF, 0}));
    EXPECT_EQ(getBe24(b.data()), 0xABCDEFu);
    putLe24(b.data(), 0xABCDEF);
    EXPECT_EQ(b, (std::array<std::uint8_t, 4>{0xEF, 0xCD, 0xAB, 0}));
    EXPECT_EQ(getLe24(b.data()), 0xABCDEFu);

    putBe16(b.data(), 0x9013);
    EXPECT_EQ(getBe16(b.data()), 0x9013);
    EXPECT_EQ(b[0], 0x90);
    putLe16(b.data(), 0x9013);
    EXPECT_EQ(getLe16(b.data()), 0x9013);
    EXPECT_EQ(b[0], 0x13);
}

TEST(ByteReader, ReadsInSequenceAndFailsPastTheEnd) {
    const std::vector<std::uint8_t> bytes{0x41, 0x00, 0x00, 0x02, 0x12, 0x34};
    ByteReader reader(bytes);
    EXPECT_EQ(reader.u8(), 0x41);
    // Reads 00 00 02 after the first byte, which gives 2 and leaves 2 of the 6 bytes.
    EXPECT_EQ(reader.be24(), 2u);
    EXPECT_EQ(reader.remaining(), 2u);
    EXPECT_FALSE(reader.be32().has_value());  // only two bytes left
    EXPECT_FALSE(reader.ok());
    // The failed read used up the rest, so nothing remains to read.
    EXPECT_EQ(reader.remaining(), 0u);
    EXPECT_FALSE(reader.le16().has_value());  // stays failed
}

TEST(ByteReader, SkipAndBytesAreBoundsChecked) {
    const std::vector<std::uint8_t> bytes(10, 0xAA);
    ByteReader reader(bytes);
    EXPECT_TRUE(reader.skip(8));
    EXPECT_FALSE(reader.bytes(3).has_value());
    ByteReader other(bytes);
    // Position plus SIZE_MAX would overflow size_t, yet the skip is still refused.
    EXPECT_FALSE(other.skip(SIZE_MAX));
    ByteReader third(bytes);
    auto span = third.bytes(10);
    ASSERT_TRUE(span.has_value());
    EXPECT_EQ(span->size(), 10u);
    // bytes(10) left the reader at the end of 10 bytes, and position 11 lies past it.
    EXPECT_FALSE(third.seek(11));
}

}  // namespace
}  // namespace tobrine::common
