#include "console/store_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string_view>

#include "console/parse_number.h"
#include "console/testing_round_trip.h"
#include "console/testing_run_control.h"

namespace console {
namespace {

TEST(StoreNumber, RoundsToNearestTiesToEven) {
    TestingRunControl run;
    struct Case {
        Extended value;
        std::uint32_t bits;
    };
    const Case cases[] = {
        {1 + 0x1p-24L, 0x3F800000},             // tie, down to even
        {1 + 0x3p-24L, 0x3F800002},             // tie, up to even
        {1 + 0x1p-24L + 0x1p-60L, 0x3F800001},  // just above the tie
        {16777219, 0x4B800002},
        {0x1p-150L, 0x00000000},  // half the smallest subnormal: tie to zero
        {0x3p-150L, 0x00000002},
        {-0x1p-150L, 0x80000000},
        {0x1p-150L + 0x1p-180L, 0x00000001},
        {std::numeric_limits<Number>::max() + 0x0.FFp103L, 0x7F7FFFFF},
        {std::numeric_limits<Extended>::quiet_NaN(), 0x7FC00000},
    };
    for (const Case& row : cases) {
        Number target = 7;
        store_number(row.value, target, run);
        EXPECT_EQ(hex(bits_of(target)), hex(row.bits)) << row.value;
    }
    EXPECT_TRUE(run.faults.empty());
}

TEST(StoreNumber, OverflowRecordsAFaultAndKeepsTheTarget) {
    const Extended largest = std::numeric_limits<Number>::max();
    for (const std::string_view text : {"1e39", "-1e39", "1e306", "3.4028236E38", "-10e305"}) {
        TestingRunControl run;
        Number target = 42;
        store_number(parse_number(text).value, target, run);
        EXPECT_EQ(target, 42) << text;
        ASSERT_EQ(run.faults.size(), 1U) << text;
        EXPECT_EQ(run.faults[0].fault, FaultKind::overflow);
        EXPECT_EQ(run.faults[0].operation, OperationKind::other);
    }
    // Half a unit above the largest single is a tie, settled away from its odd last bit.
    TestingRunControl run;
    Number target = 42;
    store_number(largest + 0x1p103L, target, run);
    store_number(-std::numeric_limits<Extended>::infinity(), target, run);
    EXPECT_EQ(target, 42);
    EXPECT_EQ(run.faults.size(), 2U);
}

}  // namespace
}  // namespace console
