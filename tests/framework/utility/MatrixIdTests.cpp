// Grid cell ids.
#include <gtest/gtest.h>

#include "framework/utility/MatrixId.h"

namespace tz::vesk::framework::utility::testing {
namespace {

// Checks MatrixId as a plain value: sum and scaling work per component, so (1,2) + (3,4) gives
// (4,6); equality needs both components to match; and the text form puts the row first, with no
// space after the comma.
TEST(MatrixId, ArithmeticComparisonAndText) {
    const MatrixId sum = MatrixId(1, 2) + MatrixId(3, 4);
    EXPECT_EQ(sum.RowId(), 4);
    EXPECT_EQ(sum.ColId(), 6);
    EXPECT_EQ(sum.ToString(), "[4,6]");

    const MatrixId scaled = MatrixId(1, 2) * 3;
    EXPECT_EQ(scaled.RowId(), 3);
    EXPECT_EQ(scaled.ColId(), 6);
    EXPECT_EQ(MatrixId(-2, 3).ToString(), "[-2,3]");

    EXPECT_TRUE(MatrixId(1, 2) == MatrixId(1, 2));
    EXPECT_FALSE(MatrixId(1, 2) != MatrixId(1, 2));
    EXPECT_FALSE(MatrixId(1, 2) == MatrixId(1, 3));
    EXPECT_TRUE(MatrixId(1, 2) != MatrixId(1, 3));
    EXPECT_TRUE(MatrixId(1, 2) != MatrixId(2, 2));
}

}  // namespace
}  // namespace tz::vesk::framework::utility::testing
