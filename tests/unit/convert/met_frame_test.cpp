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

struct TileCase {
    std::string_view shortName;
    std::int64_t cells;  // per side; 0: no tile
};

class ModisTiles : public ::testing::TestWithParam<TileCase> {};

TEST_P(ModisTiles, KnowTheirCells) {
    const TileCase& c = GetParam();
    std::optional<MetFrame> frame = ModisTileFrame(c.shortName);
    if (c.cells == 0) {
        EXPECT_FALSE(frame) << c.shortName;
        return;
    }
    ASSERT_TRUE(frame) << c.shortName;
    EXPECT_EQ(frame->columns, c.cells) << c.shortName;
    EXPECT_EQ(frame->rows, c.cells) << c.shortName;
}

// Products whose names say little of their cells among them: MOD15A2H is
// 500 m where MOD15A2 was 1 km, MOD44B 250 m, MOD16A2 and MOD17A2H 500 m.
INSTANTIATE_TEST_SUITE_P(Products, ModisTiles,
                         ::testing::Values(TileCase{"MOD09GQ", 4800}, TileCase{"MYD13Q1", 4800},
                                           TileCase{"MOD44B", 4800}, TileCase{"MOD09GA", 2400},
                                           TileCase{"MOD09A1", 2400}, TileCase{"MCD43A4", 2400},
                                           TileCase{"MCD64A1", 2400}, TileCase{"MOD10A2", 2400},
                                           TileCase{"MCD12Q1", 2400}, TileCase{"MOD15A2H", 2400},
                                           TileCase{"MOD16A2", 2400}, TileCase{"MOD17A2H", 2400},
                                           TileCase{"MOD11A1", 1200}, TileCase{"MOD14A2", 1200},
                                           TileCase{"MOD13A2", 1200}, TileCase{"MOD15A2", 1200},
                                           TileCase{"MOD21A1D", 1200}, TileCase{"MYD21A2", 1200},
                                           TileCase{"MOD09CMG", 0}, TileCase{"MYD03", 0},
                                           TileCase{"MOD99Z1", 0}, TileCase{"mod11a1", 0},
                                           TileCase{"MOD11A", 0}));

struct RefusalCase {
    std::string_view shortName;
    std::string_view says;
};

class NoModisFrame : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(NoModisFrame, SaysWhyAndNamesTheOption) {
    const RefusalCase& c = GetParam();
    std::string text = NoModisFrameText(c.shortName);
    EXPECT_NE(text.find(c.shortName), std::string::npos) << text;
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    EXPECT_NE(text.find("--frame COLUMNSxROWS"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Products, NoModisFrame,
    ::testing::Values(RefusalCase{"MOD09CMG",
                                  "is a global climate-modelling grid, 7200 x 3600 cells"},
                      RefusalCase{"MCD43C4", "is a global climate-modelling grid"},
                      RefusalCase{"MYD11C3", "is a global climate-modelling grid"},
                      RefusalCase{"MYD03", "is a swath: it follows the satellite's orbit"},
                      RefusalCase{"MOD021KM", "is a swath"}, RefusalCase{"MOD04_L2", "is a swath"},
                      RefusalCase{"MOD04_3K", "is a swath"}, RefusalCase{"MOD14", "is a swath"},
                      RefusalCase{"MCD99", "is not known"}, RefusalCase{"MOD08_M3", "is not known"},
                      RefusalCase{"MOD99Z1", "is not known"}));

TEST(ModisProducts, AreNamedModMydOrMcd) {
    EXPECT_TRUE(IsModisProduct("MCD43A4"));
    EXPECT_TRUE(IsModisProduct("MYD03"));
    EXPECT_FALSE(IsModisProduct("AST_L1T"));
    EXPECT_FALSE(IsModisProduct(""));
}

}  // namespace
}  // namespace ketrova
