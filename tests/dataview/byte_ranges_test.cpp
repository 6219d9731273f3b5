/*
 * Checks differingRanges, which reports where two byte vectors differ as merged {offset, length}
 * runs. When the lengths differ, the extra tail becomes a run of its own. It also checks the
 * helpers that cut runs at given offsets and find the run holding, following or preceding an
 * offset.
 */
#include "dataview/byte_ranges.h"

#include <gtest/gtest.h>

#include <numeric>

namespace tobrine::dataview {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Ranges = std::vector<ByteRange>;

// Gives bytes 0, 1, ..., 255, 0, ... because the uint8_t counter wraps.
Bytes counting(std::size_t length) {
    Bytes bytes(length);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
    return bytes;
}

// b is a with the listed offsets flipped, then cut or grown to length.
Bytes changed(const Bytes& a, std::vector<std::size_t> flips, std::size_t length) {
    Bytes b = a;
    // XOR with 0xA5 changes every flipped byte. Flips happen before resizing, so each offset must
    // lie below a.size().
    for (const std::size_t at : flips) b[at] ^= 0xA5;
    // Bytes added by growing are 0x77, so they differ from a's side.
    b.resize(length, 0x77);
    return b;
}

TEST(DifferingRanges, Table) {
    const Bytes a = counting(10000);
    struct Case {
        const char* name;
        std::vector<std::size_t> flips;
        std::size_t length;
        Ranges expected;
    };
    const Case cases[] = {
        {"equal", {}, 10000, {}},
        {"one byte", {5000}, 10000, {{5000, 1}}},
        {"first and last byte", {0, 9999}, 10000, {{0, 1}, {9999, 1}}},
        {"adjacent bytes merge", {10, 11, 12, 14}, 10000, {{10, 3}, {14, 1}}},
        // A run across the edge of the blocks that equal stretches are skipped in.
        {"run across a block edge", {4094, 4095, 4096, 4097}, 10000, {{4094, 4}}},
        {"b shorter", {}, 9000, {{9000, 1000}}},
        {"b longer", {}, 10500, {{10000, 500}}},
        {"difference at the end merges with the tail", {9999}, 10200, {{9999, 201}}},
    };
    for (const Case& c : cases) {
        const Bytes b = changed(a, c.flips, c.length);
        EXPECT_EQ(differingRanges(a, b), c.expected) << c.name;
        // Either way round gives the same runs.
        EXPECT_EQ(differingRanges(b, a), c.expected) << c.name;
    }
    // Against an empty vector the whole other side forms one run.
    EXPECT_EQ(differingRanges({}, a), (Ranges{{0, 10000}}));
    // Flips 1 and 2 give a run of 2, flip 50 gives 1, and the 10 grown tail bytes give 10, so 13
    // in all.
    EXPECT_EQ(byteCount(differingRanges(a, changed(a, {1, 2, 50}, 10010))), 13U);
}

TEST(DifferingRanges, SplitAtRegionStarts) {
    const Ranges ranges{{250, 10}, {300, 2}, {1000, 100}};
    const std::uint64_t cuts[] = {256, 1000, 1050};
    // A cut inside a run splits it: 256 turns {250,10} into 6 + 4, and 1050 halves {1000,100}. A
    // cut at a run's start, like 1000, changes nothing.
    EXPECT_EQ(splitAt(ranges, cuts),
              (Ranges{{250, 6}, {256, 4}, {300, 2}, {1000, 50}, {1050, 50}}));
}

TEST(DifferingRanges, SteppingStopsAtEitherEnd) {
    const Ranges ranges{{10, 5}, {100, 1}, {200, 20}};
    struct Case {
        std::uint64_t at;
        std::optional<std::size_t> holding, next, previous;
    };
    const Case cases[] = {
        {0, {}, 0, {}}, {10, 0, 1, {}},  {14, 0, 1, 0},   {15, {}, 1, 0},
        {100, 1, 2, 0}, {150, {}, 2, 1}, {219, 2, {}, 2}, {500, {}, {}, 2},
    };
    for (const Case& c : cases) {
        // rangeAt needs a run covering at, with the end exclusive, so 15 is outside {10,5}.
        // nextRange gives the first run starting after at, and previousRange the last run starting
        // before it, so at 10 there is no previous run.
        EXPECT_EQ(rangeAt(ranges, c.at), c.holding) << c.at;
        EXPECT_EQ(nextRange(ranges, c.at), c.next) << c.at;
        EXPECT_EQ(previousRange(ranges, c.at), c.previous) << c.at;
    }
    EXPECT_EQ(nextRange({}, 0), std::nullopt);
}

}  // namespace
}  // namespace tobrine::dataview
