/*
 * Checks deriveI2cTimingCounts, which works in place on an I2C parameter block. derive() writes
 * the clock frequency and three times into a zeroed block, runs the derivation, and reads back the
 * high, low and start-hold counts. The table test compares all three counts for each case and
 * names the case in any failure.
 */
#include <gtest/gtest.h>

#include "common/byte_order.h"
#include "targets/custom/i2c_memory_block.h"
#include "targets/i2c_parameter_block.h"

namespace tobrine::targets {
namespace {

using common::getLe32;
using common::putLe32;
namespace p = i2c_parameter_block;

struct Timing {
    std::uint32_t fsck, tHigh, tLow, tHdSta;
};
struct Counts {
    std::uint32_t high, low, startHold;
    bool operator==(const Counts&) const = default;
};

// The start-hold count is preset to 0xDEAD so a case can see whether the derivation wrote that
// field; cases that expect 0xDEAD show it was left alone.
Counts derive(Timing t, std::uint32_t startHoldBefore = 0xDEAD) {
    std::vector<std::uint8_t> param(p::kSize, 0);
    putLe32(&param[p::kFsck], t.fsck);
    putLe32(&param[p::kHigh], t.tHigh);
    putLe32(&param[p::kLow], t.tLow);
    putLe32(&param[p::kStartHold], t.tHdSta);
    putLe32(&param[p::kStartHoldCount], startHoldBefore);
    deriveI2cTimingCounts(param);
    return {getLe32(&param[p::kHighCount]), getLe32(&param[p::kLowCount]),
            getLe32(&param[p::kStartHoldCount])};
}

TEST(I2cTiming, CountsFromClockAndTimes) {
    struct Case {
        const char* name;
        Timing timing;
        Counts counts;
    } cases[] = {
        // 10000 ns period, extra 650: 4650 -> 45, 5350 -> 44; 4000 -> 38.
        {"stretched to the period", {100, 4000, 4700, 4000}, {45, 44, 38}},
        {"FSCK 0 leaves the times unstretched", {0, 4000, 4700, 4000}, {39, 38, 38}},
        {"times filling the period", {100, 5000, 5000, 4000}, {49, 41, 38}},
        {"times above the period", {400, 4000, 4700, 4000}, {39, 38, 38}},
        {"small times stay as they are", {0, 200, 960, 210}, {200, 960, 0xDEAD}},
        {"just above the bases", {0, 201, 961, 211}, {1, 1, 1}},
        {"huge times do not wrap into a stretch", {1, 0xFFFFFFF0, 0x20, 0}, {42949671, 32, 0xDEAD}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counts has a defaulted ==, so one EXPECT_EQ covers all three fields.
        EXPECT_EQ(derive(c.timing), c.counts);
    }
}

}  // namespace
}  // namespace tobrine::targets
