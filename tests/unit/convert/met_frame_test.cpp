#include "convert/met_frame.hpp"

#include <gtest/gtest.h>

namespace ketrova {
namespace {

struct FrameCase {
    std::string_view text;
    std::int64_t columns;  // 0: refused
    std::int64_t rows;
};

class FrameTexts : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameTexts, AreColumnsByRows) {
    const FrameCase& c = GetParam();
    std::optional<MetFrame> frame = ParseFrameText(c.text);
    if (c.columns == 0) {
        EXPECT_FALSE(frame) << c.text;
        return;
    }
    ASSERT_TRUE(frame) << c.text;
    EXPECT_EQ(frame->columns, c.columns);
    EXPECT_EQ(frame->rows, c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FrameTexts,
    ::testing::Values(FrameCase{"100x50", 100, 50}, FrameCase{"2400X2400", 2400, 2400},
                      FrameCase{"2x2", 2, 2}, FrameCase{"1x50", 0, 0}, FrameCase{"100x", 0, 0},
                      FrameCase{"x50", 0, 0}, FrameCase{"100", 0, 0}, FrameCase{"-100x50", 0, 0},
                      FrameCase{"+100x50", 0, 0}, FrameCase{"100x50x2", 0, 0},
                      FrameCase{" 100x50", 0, 0}, FrameCase{"99999999999x2", 0, 0}));

TEST(ModisTiles, KnowTheirCellsAndRefuseTheRest) {
    EXPECT_EQ(ModisTileFrame("MOD09GQ")->columns, 4800);
    EXPECT_EQ(ModisTileFrame("MYD13Q1")->rows, 4800);
    EXPECT_EQ(ModisTileFrame("MOD09A1")->columns, 2400);
    EXPECT_EQ(ModisTileFrame("MOD14A1")->columns, 1200);
    EXPECT_EQ(ModisTileFrame("MOD11A1")->rows, 1200);
    EXPECT_FALSE(ModisTileFrame("MOD99Z1"));
    EXPECT_TRUE(IsModisProduct("MCD43A4"));
    EXPECT_FALSE(IsModisProduct("AST_L1T"));
    EXPECT_FALSE(IsModisProduct(""));
}

}  // namespace
}  // namespace ketrova
