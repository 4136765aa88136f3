#include "convert/l1g.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <vector>

#include "core/conversion_error.hpp"
#include "support/band_pair_run.hpp"
#include "support/test_support.hpp"

namespace ketrova {
namespace {

using test::CrLf;
using test::ReadBytes;
using test::TempDir;
using test::TestData;

const std::string kSmallScene = "L71181025_02520000829_MTL.L1G";

// The two zeros are the rotation terms, so this fits only grids that are not turned; the rotated
// scene's test reads its terms back as numbers instead. The values are strings because the digits
// and blanks are part of what is compared.
std::string Bqw(std::string_view width, std::string_view height, std::string_view x,
                std::string_view y) {
    return CrLf({width, "0.000000", "0.000000", height, x, y});
}

// The header of a band of unsigned pixels of that many bits.
std::string Hdr(std::int64_t rows, std::int64_t columns, int bits = 8) {
    std::string r = std::to_string(rows);
    std::string bytes = std::to_string(columns * (bits / 8));
    return CrLf({bits == 8 ? "BYTEORDER M" : "BYTEORDER I", "LAYOUT BSQ", "NROWS " + r,
                 "NCOLS " + std::to_string(columns), "NBANDS 1", "NBITS " + std::to_string(bits),
                 "BANDROWBYTES " + bytes, "TOTALROWBYTES " + bytes});
}

// Changes the first match only, in its own copy of the text. If the text lacks what is to be
// replaced, the expectation fails and replace, given npos, throws std::out_of_range, so a test
// cannot go on with an unedited scene and pass by accident.
std::string Replaced(std::string text, std::string_view what, std::string_view with) {
    std::size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    return text.replace(at, what.size(), with);
}

class L1gConversion : public test::BandPairRun {
  protected:
    void Convert(const std::string& source, std::string_view title) {
        Run(ConvertL1gToBqw, source, title);
    }
    // The text is stored under the title's own name, so with the default title an error must
    // report work_.File(kSmallScene) as its file.
    void ConvertText(std::string_view text, std::string_view title = kSmallScene) {
        Convert(work_.Write(std::string(title), text), title);
    }
    std::string Out(std::string_view name) const { return ReadBytes(out_.File(name)); }
    // Gives the small scene without the lines that name its band files, which makes the converter
    // fall back on names built from the title. A line goes if it has "_FILE_NAME = " and does not
    // mention METADATA, so the entry for a metadata file stays.
    static std::string WithoutBandNames() {
        std::string text = ReadBytes(TestData("l1g/" + kSmallScene));
        std::string kept;
        std::size_t start = 0;
        while (start < text.size()) {
            // One past the newline, so that a kept line keeps its ending and the next search
            // starts at the following line.
            std::size_t end = text.find('\n', start) + 1;
            std::string_view line(text.data() + start, end - start);
            if (line.find("_FILE_NAME = ") == std::string_view::npos ||
                line.find("METADATA") != std::string_view::npos) {
                kept.append(line);
            }
            start = end;
        }
        return kept;
    }
};

// The file names its nine band files: each gets a world file, a header and
// a .prj, with the bytes the old product's files always had.
TEST_F(L1gConversion, EveryNamedBandGetsItsFilesNamedAfterTheBandFile) {
    Convert(TestData("l1g/" + kSmallScene), kSmallScene);
    const std::string a = "L71181025_02520000829_b";
    const std::string b = "L72181025_02520000829_b";
    std::set<std::string> expected;
    // Band 6 comes twice, as 61 under the L71 name and as 62 under the L72 name; 70 and 80 are
    // under L72 too. Nine bands with three extensions make 27 files.
    for (const std::string& band : {a + "10", a + "20", a + "30", a + "40", a + "50", a + "61",
                                    b + "62", b + "70", b + "80"}) {
        for (std::string_view extension : {".bqw", ".hdr", ".prj"}) {
            expected.insert(band + std::string(extension));
        }
    }
    EXPECT_EQ(Written(), expected);
    EXPECT_EQ(Out(a + "10.prj").rfind("PROJCS[\"WGS_1984_UTM_Zone_36N\"", 0), 0u);

    // Every world file carries the same corner, whatever its pixel size.
    const std::string thirty = Bqw("30.00000000", "-30.00000000", " 423000 ", " 5720000 ");
    for (std::string_view band : {"10", "20", "30", "40", "50"}) {
        EXPECT_EQ(Out(a + std::string(band) + ".bqw"), thirty) << band;
        EXPECT_EQ(Out(a + std::string(band) + ".hdr"), Hdr(3, 4)) << band;
    }
    EXPECT_EQ(Out(b + "70.bqw"), thirty);
    EXPECT_EQ(Out(b + "70.hdr"), Hdr(3, 4));
    // Cell size and counts go together by grid: 60 m cells have 2 rows and 2 columns, 30 m cells 3
    // and 4, 15 m cells 6 and 8. A band given another grid's values would fail here.
    const std::string sixty = Bqw("60.00000000", "-60.00000000", " 423000 ", " 5720000 ");
    EXPECT_EQ(Out(a + "61.bqw"), sixty);
    EXPECT_EQ(Out(b + "62.bqw"), sixty);
    EXPECT_EQ(Out(a + "61.hdr"), Hdr(2, 2));
    EXPECT_EQ(Out(b + "62.hdr"), Hdr(2, 2));
    EXPECT_EQ(Out(b + "80.bqw"), Bqw("15.00000000", "-15.00000000", " 423000 ", " 5720000 "));
    EXPECT_EQ(Out(b + "80.hdr"), Hdr(6, 8));

    // The typed destination name counts only through its folder, and the
    // cleaned copy stays for the next run to replace.
    EXPECT_FALSE(std::filesystem::exists(job_.DstPath));
    // The scene's own lines end in a bare newline, as the strings taken out of it in other tests
    // show, but the cleaned copy ends them in a carriage return and newline. The indentation is
    // kept.
    EXPECT_NE(ReadBytes(job_.TempFilePath).find("    PRODUCT_SAMPLES_PAN = 8\r\n"),
              std::string::npos);
}

// A title and the two scene names expected from it. The first is the title cut to 21 characters;
// the second is "L72" followed by the first name from its fourth character on, so "abcd" gives
// "abcd" and "L72d".
struct TitleCase {
    std::string_view title;
    std::string_view first;
    std::string_view second;
};

class L1gTitles : public L1gConversion, public ::testing::WithParamInterface<TitleCase> {};

// A file that names no band files keeps the old product's nineteen files,
// named after the title, and a .prj beside each of its ten bands.
TEST_P(L1gTitles, TwoSceneNamesFromTheTitle) {
    const TitleCase& c = GetParam();
    ConvertText(WithoutBandNames(), c.title);
    std::set<std::string> written = Written();
    // Band 60 has a header but no world file. Ten headers, nine world files and ten .prj files
    // make the 29 counted at the end.
    EXPECT_TRUE(written.count(std::string(c.first) + "_b10.bqw")) << c.title;
    EXPECT_TRUE(written.count(std::string(c.first) + "_b60.hdr")) << c.title;
    EXPECT_FALSE(written.count(std::string(c.first) + "_b60.bqw")) << c.title;
    EXPECT_TRUE(written.count(std::string(c.first) + "_b61.hdr")) << c.title;
    EXPECT_TRUE(written.count(std::string(c.second) + "_b62.bqw")) << c.title;
    EXPECT_TRUE(written.count(std::string(c.second) + "_b80.hdr")) << c.title;
    EXPECT_EQ(written.size(), 29u);
}

// The second title is 22 characters long and loses its last one. "L7short_MTL.L1G" is under the
// limit, so its extension stays in both names, which shows that the cut goes by length and not at
// "_MTL".
INSTANTIATE_TEST_SUITE_P(
    Lengths, L1gTitles,
    ::testing::Values(TitleCase{"L71181025_02520000829_MTL.L1G", "L71181025_02520000829",
                                "L72181025_02520000829"},
                      TitleCase{"L71181025_025200008290", "L71181025_02520000829",
                                "L72181025_02520000829"},
                      TitleCase{"L7short_MTL.L1G", "L7short_MTL.L1G", "L72hort_MTL.L1G"},
                      TitleCase{"abcd", "abcd", "L72d"},
                      // Three characters or fewer: the second name is "L72" alone.
                      TitleCase{"L72", "L72", "L72"}, TitleCase{"ab", "ab", "L72"}));

// Each generation's real file: the band files it names, each with its own
// grid's cell size and counts, and the coordinate system the file names.
struct RealMtl {
    std::string_view file;
    std::string_view firstBand;  // the first band file's name without its extension
    std::string_view lastBand;
    std::size_t bands;
    std::string_view firstCell;  // line 1 of the first band's world file
    std::string_view lastCell;
    std::string_view x;
    std::string_view y;
    std::array<std::int64_t, 4> counts;  // columns and rows of the first band, then the last
    std::string_view prj;                // how the .prj begins
    int bits;                            // of both bands' pixels, as the file states them
};

// Joins the fixture with a RealMtl parameter, so each row runs as a test of its own with a new
// fixture object and no files left from the row before.
class RealMtlFiles : public L1gConversion, public ::testing::WithParamInterface<RealMtl> {};

TEST_P(RealMtlFiles, BandsCellSizesCountsAndSystemAsTheFileSays) {
    const RealMtl& c = GetParam();
    Convert(TestData("l1g/" + std::string(c.file)), c.file);
    const std::string first(c.firstBand);
    const std::string last(c.lastBand);
    EXPECT_EQ(Written().size(), 3 * c.bands);
    const std::string firstHeight = "-" + std::string(c.firstCell);
    const std::string lastHeight = "-" + std::string(c.lastCell);
    EXPECT_EQ(Out(first + ".bqw"), Bqw(c.firstCell, firstHeight, c.x, c.y));
    EXPECT_EQ(Out(last + ".bqw"), Bqw(c.lastCell, lastHeight, c.x, c.y));
    EXPECT_EQ(Out(first + ".hdr"), Hdr(c.counts[1], c.counts[0], c.bits));
    EXPECT_EQ(Out(last + ".hdr"), Hdr(c.counts[3], c.counts[2], c.bits));
    EXPECT_EQ(Out(last + ".prj").rfind(c.prj, 0), 0u) << Out(last + ".prj");
}

INSTANTIATE_TEST_SUITE_P(
    Landsat, RealMtlFiles,
    ::testing::Values(
        // Geoscience Australia's 12.5 and 25 m cells, GDA94 south of the equator.
        RealMtl{"L71090081_08120090415_MTL.L1G",
                "L71090081_08120090415_b10",
                "L72090081_08120090415_b80",
                9,
                "25.00000000",
                "12.50000000",
                " 182012.5 ",
                " 6750987.5 ",
                {9641, 8401, 19282, 16802},
                "PROJCS[\"GDA_1994_MGA_Zone_56\"",
                8},
        // TM: seven bands, band 6 once, no L72 name.
        RealMtl{"L5090081_08120090407_MTL.L1G",
                "L5090081_08120090407_b10",
                "L5090081_08120090407_b70",
                7,
                "25.00000000",
                "25.00000000",
                " 186012.5 ",
                " 6751987.5 ",
                {9561, 8401, 9561, 8401},
                "PROJCS[\"GDA_1994_MGA_Zone_56\"",
                8},
        RealMtl{"LE71820292001120SGS00_MTL.L1G",
                "LE71820292001120SGS00_B1",
                "LE71820292001120SGS00_B8",
                9,
                "30.00000000",
                "15.00000000",
                " 372900 ",
                " 5049900 ",
                {7991, 7291, 15981, 14581},
                "PROJCS[\"WGS_1984_UTM_Zone_35N\"",
                8},
        // USGS keeps a southern scene in its north zone with negative northings.
        // The 2012 layout states no pixel type: the old 8 bits.
        RealMtl{"LC81060712016134LGN00_MTL.txt",
                "LC81060712016134LGN00_B1",
                "LC81060712016134LGN00_B11",
                11,
                "30.00000000",
                "30.00000000",
                " 464700 ",
                "-1641600 ",
                {7651, 7791, 7651, 7791},
                "PROJCS[\"WGS_1984_UTM_Zone_52N\"",
                8},
        RealMtl{"LE07_L1TP_112066_20020218_20170221_01_T1_MTL.txt",
                "LE07_L1TP_112066_20020218_20170221_01_T1_B1",
                "LE07_L1TP_112066_20020218_20170221_01_T1_B8",
                9,
                "25.00000000",
                "12.50000000",
                " 277137.5 ",
                " 9145737.5 ",
                {9367, 8358, 18734, 16716},
                "PROJCS[\"GDA_1994_MGA_Zone_51\"",
                8},
        // Collection 2 states its bands UINT16.
        RealMtl{"LC08_L1GT_089074_20220506_20220512_02_T2_MTL.txt",
                "LC08_L1GT_089074_20220506_20220512_02_T2_B1",
                "LC08_L1GT_089074_20220506_20220512_02_T2_B11",
                11,
                "30.00000000",
                "30.00000000",
                " 594300 ",
                "-2121300 ",
                {7721, 7821, 7721, 7821},
                "PROJCS[\"WGS_1984_UTM_Zone_56N\"",
                16},
        // Collection 2's XML form, four MSS bands of 60 m.
        RealMtl{"LM01_L1GS_001010_19720908_20200909_02_T2_MTL.xml",
                "LM01_L1GS_001010_19720908_20200909_02_T2_B4",
                "LM01_L1GS_001010_19720908_20200909_02_T2_B7",
                4,
                "60.00000000",
                "60.00000000",
                " 358860 ",
                " 7953480 ",
                {4296, 4214, 4296, 4214},
                "PROJCS[\"WGS_1984_UTM_Zone_25N\"",
                8},
        // Level-2: the bands of its own list, each on its grid, the quality
        // rasters last; none of the Level-1 bands it was made from.
        RealMtl{"LE07_L2SP_021030_20100109_20200911_02_T1_MTL.xml",
                "LE07_L2SP_021030_20100109_20200911_02_T1_SR_B1",
                "LE07_L2SP_021030_20100109_20200911_02_T1_QA_RADSAT",
                11,
                "30.00000000",
                "30.00000000",
                " 559500 ",
                " 4890000 ",
                {8031, 7091, 8031, 7091},
                "PROJCS[\"WGS_1984_UTM_Zone_16N\"",
                16}));

// A path-oriented scene: the world file turns the grid so that its corner
// pixels land on the corners the file gives.
TEST_F(L1gConversion, ARotatedSceneGetsRotationTerms) {
    Convert(TestData("l1g/L71002025_02520010722_MTL.L1G"), "L71002025_02520010722_MTL.L1G");
    EXPECT_EQ(Written().size(), 18u);  // bands 1 to 5 and 7, with a .prj each
    std::istringstream bqw(Out("L71002025_02520010722_b10.bqw"));
    // The terms in file order: x and y change per column, x and y change per row, then x and y of
    // the first pixel. They start at zero, so a file cut short fails the corner checks below.
    std::array<double, 6> t{};
    for (double& term : t) {
        bqw >> term;
    }
    const std::int64_t columns = 6967;
    const std::int64_t rows = 5965;
    // Maps a pixel to the ground. Pixels count from 0, so the far corners are at columns - 1 and
    // rows - 1; using the full counts would miss by one cell.
    auto at = [&](double column, double row) {
        return std::pair{t[4] + t[0] * column + t[2] * row, t[5] + t[1] * column + t[3] * row};
    };
    const auto [urX, urY] = at(columns - 1, 0);
    const auto [llX, llY] = at(0, rows - 1);
    const auto [lrX, lrY] = at(columns - 1, rows - 1);
    // The lower corners are 202611.73 apart in x and -51196.948 in y over 6966 columns, so a
    // column moves about 29.09 and -7.35, a step of 30 in length. An error in a column term grows
    // 6966 times by the far edge, so the 0.01 allowed here needs terms good to about a millionth.
    EXPECT_NEAR(urX, 500921.624, 0.01);
    EXPECT_NEAR(urY, 5632678.683, 0.01);
    EXPECT_NEAR(llX, 254477.193, 0.01);
    EXPECT_NEAR(llY, 5510407.880, 0.01);
    EXPECT_NEAR(lrX, 457088.923, 0.01);
    EXPECT_NEAR(lrY, 5459210.932, 0.01);
    EXPECT_EQ(Out("L72002025_02520010722_b70.prj").rfind("PROJCS[\"NAD_1983_UTM_Zone_22N\"", 0),
              0u);
}

// Convert has no way to pass options, so the folder and the job are set up by hand. Without the
// nine .prj files, 27 becomes 18.
TEST_F(L1gConversion, NoPrjLeavesTheSystemOut) {
    std::filesystem::create_directory(out_.Path());
    job_.SrcPath = TestData("l1g/" + kSmallScene);
    job_.SrcTitle = kSmallScene;
    job_.DstDir = out_.Path().string() + "/";
    job_.TempFilePath = work_.File("ketrova.temp");
    ConversionOptions options;
    options.NoPrj = true;
    ConvertL1gToBqw(job_, options);
    EXPECT_EQ(Written().size(), 18u);
}

// Never a zero or a guess the file did not say: a missing corner, count
// or degree cell size, a zone beyond 1 to 60, a grid in degrees that cannot
// be one and a pixel type no header states are errors naming the file, the
// line when there is one, and the key; nothing is written.
struct RefusedEdit {
    std::string_view fixture;
    std::string_view from;  // a line of the fixture, replaced
    std::string_view to;
    std::int64_t line;
    std::string_view reason;
};

class L1gRefused : public L1gConversion, public ::testing::WithParamInterface<RefusedEdit> {};

TEST_P(L1gRefused, IsAnErrorNamingTheKey) {
    const RefusedEdit& c = GetParam();
    const std::string title(c.fixture.substr(c.fixture.rfind('/') + 1));
    const std::string text =
        Replaced(ReadBytes(TestData("l1g/" + std::string(c.fixture))), c.from, c.to);
    try {
        ConvertText(text, title);
        FAIL() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.File(), work_.File(title));
        EXPECT_EQ(error.Line(), c.line) << error.Description();
        EXPECT_NE(error.Description().find(c.reason), std::string::npos) << error.Description();
    }
    EXPECT_TRUE(Written().empty());
}

constexpr std::string_view kGeographic = "geographic/LC81060712016134LGN00_EQR_MTL.txt";
constexpr std::string_view kLevel2 = "LC08_L2SP_005009_20150710_20200908_02_T2_MTL.txt";

INSTANTIATE_TEST_SUITE_P(
    Keys, L1gRefused,
    ::testing::Values(
        RefusedEdit{kSmallScene, "    PRODUCT_UL_CORNER_MAPX = 423000.000\n", "", 0,
                    "missing PRODUCT_UL_CORNER_MAPX"},
        RefusedEdit{kSmallScene, "    PRODUCT_LINES_REF = 3\n", "", 0, "missing PRODUCT_LINES_REF"},
        // Band 8 is named, so its counts are needed.
        RefusedEdit{kSmallScene, "    PRODUCT_SAMPLES_PAN = 8\n", "", 0,
                    "missing PRODUCT_SAMPLES_PAN"},
        RefusedEdit{kSmallScene, "    ZONE_NUMBER = 36\n", "", 0, "missing UTM_ZONE"},
        RefusedEdit{kSmallScene, "ZONE_NUMBER = 36", "ZONE_NUMBER = 61", 60,
                    "a UTM zone is 1 to 60"},
        RefusedEdit{kSmallScene, "GROUP = L1_METADATA_FILE\n", "", 0, "not Landsat metadata"},
        // Metres or seconds of arc taken for degrees would place the scene
        // far off; a cell size in degrees is not the 30 m of a Landsat grid.
        RefusedEdit{kGeographic, "GRID_CELL_SIZE_REFLECTIVE = 0.00025",
                    "GRID_CELL_SIZE_REFLECTIVE = 30.00", 195,
                    "GRID_CELL_SIZE_REFLECTIVE = 30.00 is no cell size in degrees"},
        RefusedEdit{kGeographic, "GRID_CELL_SIZE_REFLECTIVE = 0.00025",
                    "GRID_CELL_SIZE_REFLECTIVE = 0.0003", 195,
                    "does not reach the lower-right corner the file gives"},
        RefusedEdit{kGeographic, "    GRID_CELL_SIZE_REFLECTIVE = 0.00025\n", "", 0,
                    "missing GRID_CELL_SIZE_REFLECTIVE"},
        RefusedEdit{kLevel2, "DATA_TYPE_BAND_1 = \"UINT16\"", "DATA_TYPE_BAND_1 = \"COMPLEX64\"",
                    32,
                    "not a pixel type a band header can state: 'COMPLEX64' (DATA_TYPE_BAND_1)"}));

// A grid the file gives no counts for and names no band of is left out.
TEST_F(L1gConversion, AGridWithoutCountsOrBandsIsLeftOut) {
    std::string text = WithoutBandNames();
    text = Replaced(text, "    PRODUCT_SAMPLES_PAN = 8\n", "");
    ConvertText(Replaced(text, "    PRODUCT_LINES_PAN = 6\n", ""));
    EXPECT_FALSE(Written().count("L72181025_02520000829_b80.hdr"));
    // Both counts of the 15 m grid are gone and no line names band 8, so its three files drop out
    // of the 29. When the band is named, a lacking count is an error instead, as L1gMissingKeys
    // shows.
    EXPECT_EQ(Written().size(), 26u);
}

// Level-2 files name their own bands, then the Level-1 bands they came
// from: the first name of a band wins.
TEST_F(L1gConversion, ABandNamedTwiceKeepsItsFirstName) {
    // ST_B10 counts as band 10, so the later S_B10.TIF is ignored just as S_B1.TIF is. Both equals
    // signs with and without blanks around them occur, and the counts must be found either way.
    ConvertText(
        "GROUP = LANDSAT_METADATA_FILE\n"
        "  FILE_NAME_BAND_1 = \"S_SR_B1.TIF\"\n"
        "  FILE_NAME_BAND_ST_B10 = \"S_ST_B10.TIF\"\n"
        "  FILE_NAME_BAND_1 = \"S_B1.TIF\"\n"
        "  FILE_NAME_BAND_10 = \"S_B10.TIF\"\n"
        "  SENSOR_ID = \"OLI_TIRS\"\n"
        "  REFLECTIVE_LINES=3\n  REFLECTIVE_SAMPLES = 4\n"
        "  THERMAL_LINES = 3\n  THERMAL_SAMPLES = 4\n"
        "  CORNER_UL_PROJECTION_X_PRODUCT = 100\n"
        "  CORNER_UL_PROJECTION_Y_PRODUCT = 200\n"
        "END_GROUP = LANDSAT_METADATA_FILE\nEND\n",
        "S_MTL.txt");
    // No .prj is expected, since the text has no MAP_PROJECTION: a projection that is not given is
    // left out, while one that is given but unknown is refused.
    EXPECT_EQ(Written(), (std::set<std::string>{"S_SR_B1.bqw", "S_SR_B1.hdr", "S_ST_B10.bqw",
                                                "S_ST_B10.hdr"}));
    // The text gives no cell size, yet the thermal band must come out at 60 m.
    EXPECT_EQ(Out("S_ST_B10.bqw"), Bqw("60.00000000", "-60.00000000", " 100 ", " 200 "));
}

// A Level-2 file's own bands with the pixels its list states, for Landsat
// 8 and 9 and for a polar scene: the Level-1 bands it was made from, band
// 8 among them, get nothing, and no panchromatic count is needed.
struct Level2Case {
    std::string_view title;
    std::string_view from;  // an edit of the real Landsat 8 file, or none
    std::string_view to;
    std::string_view prj;  // how the .prj begins
};

class L1gLevel2 : public L1gConversion, public ::testing::WithParamInterface<Level2Case> {};

TEST_P(L1gLevel2, OwnBandsOnTheirGridsWithTheirPixels) {
    const Level2Case& c = GetParam();
    std::string text = ReadBytes(TestData("l1g/" + std::string(kLevel2)));
    if (!c.from.empty()) {
        text = Replaced(text, c.from, c.to);
    }
    ConvertText(text, c.title);
    const std::string scene = "LC08_L2SP_005009_20150710_20200908_02_T2_";
    std::set<std::string> expected;
    for (std::string_view band : {"SR_B1", "SR_B2", "SR_B3", "SR_B4", "SR_B5", "SR_B6", "SR_B7",
                                  "ST_B10", "SR_QA_AEROSOL", "ST_QA", "QA_PIXEL", "QA_RADSAT"}) {
        for (std::string_view extension : {".bqw", ".hdr", ".prj"}) {
            expected.insert(scene + std::string(band) + std::string(extension));
        }
    }
    EXPECT_EQ(Written(), expected);
    const std::string thirty = Bqw("30.00000000", "-30.00000000", " 365700 ", " 8143800 ");
    EXPECT_EQ(Out(scene + "SR_B1.bqw"), thirty);
    EXPECT_EQ(Out(scene + "ST_B10.bqw"), thirty);  // the thermal grid, of 30 m here
    EXPECT_EQ(Out(scene + "SR_B1.hdr"), Hdr(8821, 8791, 16));
    EXPECT_EQ(Out(scene + "ST_B10.hdr"), Hdr(8821, 8791, 16));
    EXPECT_EQ(Out(scene + "SR_QA_AEROSOL.hdr"), Hdr(8821, 8791, 8));
    EXPECT_EQ(Out(scene + "ST_QA.hdr"), Hdr(8821, 8791, 16) + "PIXELTYPE SIGNEDINT\r\n");
    EXPECT_EQ(Out(scene + "QA_PIXEL.prj").rfind(c.prj, 0), 0u) << Out(scene + "QA_PIXEL.prj");
}

INSTANTIATE_TEST_SUITE_P(
    Level2, L1gLevel2,
    ::testing::Values(
        Level2Case{kLevel2, "", "", "PROJCS[\"WGS_1984_UTM_Zone_24N\""},
        Level2Case{"LC09_L2SP_005009_20150710_20200908_02_T2_MTL.txt",
                   "SPACECRAFT_ID = \"LANDSAT_8\"", "SPACECRAFT_ID = \"LANDSAT_9\"",
                   "PROJCS[\"WGS_1984_UTM_Zone_24N\""},
        // Antarctic scenes: polar stereographic as Collection 2 states it.
        Level2Case{kLevel2,
                   "MAP_PROJECTION = \"UTM\"\n    DATUM = \"WGS84\"\n"
                   "    ELLIPSOID = \"WGS84\"\n    UTM_ZONE = 24\n",
                   "MAP_PROJECTION = \"PS\"\n    DATUM = \"WGS84\"\n    ELLIPSOID = \"WGS84\"\n"
                   "    VERTICAL_LON_FROM_POLE = 0.00\n    TRUE_SCALE_LAT = -71.00000\n"
                   "    FALSE_EASTING = 0\n    FALSE_NORTHING = 0\n",
                   "PROJCS[\"WGS_1984_Antarctic_Polar_Stereographic\""}));

// A scene in latitude and longitude, its corners given only so: steps and
// corners in degrees, the system geographic on the file's datum.
TEST_F(L1gConversion, AGeographicSceneIsPlacedInDegrees) {
    const std::string title(kGeographic.substr(kGeographic.rfind('/') + 1));
    Convert(TestData("l1g/" + std::string(kGeographic)), title);
    EXPECT_EQ(Written().size(), 33u);
    const std::string scene = "LC81060712016134LGN00_";
    EXPECT_EQ(Out(scene + "B1.bqw"), CrLf({"0.00025000000000", "0.000000", "0.000000",
                                           "-0.00025000000000", " 128.6685 ", "-14.8415 "}));
    EXPECT_EQ(Out(scene + "B8.bqw"), CrLf({"0.00012500000000", "0.000000", "0.000000",
                                           "-0.00012500000000", " 128.6685 ", "-14.8415 "}));
    EXPECT_EQ(Out(scene + "B1.hdr"), Hdr(8480, 8622));
    EXPECT_EQ(Out(scene + "B8.hdr"), Hdr(16959, 17243));
    EXPECT_EQ(Out(scene + "B1.prj").rfind("GEOGCS[\"GCS_WGS_1984\"", 0), 0u)
        << Out(scene + "B1.prj");

    // Its corners as control points, in the same degrees.
    job_.DstPath = out_.File("scene.rsf");
    ConvertL1gToRsf(job_, {});
    EXPECT_EQ(Out("scene.rsf"), CrLf({"2 4", "\"NW\" 0.5 0.5 0.00 -14.8415 128.6685 0.00 1",
                                      "\"NE\" 0.5 8621.5 0.00 -14.8415 130.82375 0.00 1",
                                      "\"SE\" 8479.5 8621.5 0.00 -16.96125 130.82375 0.00 1",
                                      "\"SW\" 8479.5 0.5 0.00 -16.96125 128.6685 0.00 1"}));
}

// A system the program names gets its .prj; one it cannot name is a
// warning with the file, the line and why, and every world file and
// header is still written, without .prj.
struct SystemCase {
    std::string_view fixture;
    std::string_view from;
    std::string_view to;
    std::string_view prj;      // how the .prj begins; empty: none
    std::string_view warning;  // after the file's name; empty: none
};

class L1gSystems : public L1gConversion, public ::testing::WithParamInterface<SystemCase> {};

TEST_P(L1gSystems, NamedOrWarned) {
    const SystemCase& c = GetParam();
    const std::string title(c.fixture.substr(c.fixture.rfind('/') + 1));
    std::vector<std::string> warnings;
    job_.Warned = [&warnings](const std::string& message) { warnings.push_back(message); };
    ConvertText(Replaced(ReadBytes(TestData("l1g/" + std::string(c.fixture))), c.from, c.to),
                title);
    std::size_t worldFiles = 0;
    std::size_t headers = 0;
    std::size_t prjs = 0;
    std::string prj;
    for (const std::string& name : Written()) {
        worldFiles += name.ends_with(".bqw") ? 1 : 0;
        headers += name.ends_with(".hdr") ? 1 : 0;
        if (name.ends_with(".prj")) {
            ++prjs;
            prj = Out(name);
        }
    }
    EXPECT_EQ(worldFiles, headers);
    EXPECT_GT(headers, 0u);
    if (c.prj.empty()) {
        EXPECT_EQ(prjs, 0u);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].rfind(work_.File(title) + std::string(c.warning), 0), 0u)
            << warnings[0];
        EXPECT_NE(warnings[0].find("written without .prj"), std::string::npos) << warnings[0];
    } else {
        EXPECT_EQ(prjs, headers);
        EXPECT_EQ(prj.rfind(c.prj, 0), 0u) << prj;
        EXPECT_TRUE(warnings.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Systems, L1gSystems,
    ::testing::Values(SystemCase{kGeographic, "DATUM = \"WGS84\"", "DATUM = \"NAD27\"",
                                 "GEOGCS[\"GCS_North_American_1927\"", ""},
                      SystemCase{kGeographic, "MAP_PROJECTION = \"EQR\"",
                                 "MAP_PROJECTION = \"GEOGRAPHIC\"", "GEOGCS[\"GCS_WGS_1984\"", ""},
                      SystemCase{kGeographic, "DATUM = \"WGS84\"", "DATUM = \"TOKYO\"", "",
                                 ":192: no coordinate system for DATUM = \"TOKYO\""},
                      SystemCase{kSmallScene, "MAP_PROJECTION = \"UTM\"",
                                 "MAP_PROJECTION = \"SOM\"", "",
                                 ":57: no coordinate system for MAP_PROJECTION = \"SOM\""},
                      SystemCase{kSmallScene, "REFERENCE_DATUM = \"WGS84\"",
                                 "REFERENCE_DATUM = \"ED50\"", "",
                                 ":50: no coordinate system for REFERENCE_DATUM = \"ED50\""}));

TEST_F(L1gConversion, CornersAsControlPointsAndFootprint) {
    std::filesystem::create_directory(out_.Path());
    job_.SrcPath = TestData("l1g/LM01_L1GS_001010_19720908_20200909_02_T2_MTL.xml");
    job_.SrcBase = "LM01_MTL";
    job_.DstPath = out_.File("scene.rsf");
    ConvertL1gToRsf(job_, {});
    // The file's corners are the centres of the corner pixels of a grid
    // of 4296 by 4214: half a pixel inside the outer corners.
    EXPECT_EQ(Out("scene.rsf"), CrLf({"2 4", "\"NW\" 0.5 0.5 0.00 7953480 358860 0.00 1",
                                      "\"NE\" 0.5 4295.5 0.00 7953480 616560 0.00 1",
                                      "\"SE\" 4213.5 4295.5 0.00 7700700 616560 0.00 1",
                                      "\"SW\" 4213.5 0.5 0.00 7700700 358860 0.00 1"}));
    job_.DstPath = out_.File("scene.poly");
    ConvertL1gToPoly(job_, {});
    EXPECT_EQ(Out("scene.poly"),
              CrLf({"999", "LM01_MTL", "-37.01729", "71.64003", "-29.68069", "71.65341",
                    "-30.03192", "69.39021", "-36.59259", "69.3784"}));
}

// 40000 is above 32767, the most a signed 16-bit integer holds; a narrower count would turn
// negative in the header.
TEST_F(L1gConversion, CountsBeyondSixteenBitsAreWrittenAsRead) {
    std::string text = ReadBytes(TestData("l1g/" + kSmallScene));
    ConvertText(Replaced(text, "PRODUCT_SAMPLES_REF = 4\n", "PRODUCT_SAMPLES_REF = 40000\n"));
    EXPECT_EQ(Out("L71181025_02520000829_b10.hdr"), Hdr(3, 40000));
}

// Covers files left by something else and files left by an earlier run, the scratch copy among
// them.
TEST_F(L1gConversion, RunningAgainReplacesEveryFile) {
    std::filesystem::create_directory(out_.Path());
    // The filler is longer than the real contents, which are under 100 bytes, so writing over it
    // without cutting the file first would leave x characters at the end and fail the comparison.
    out_.Write("L71181025_02520000829_b10.bqw", std::string(300, 'x'));
    out_.Write("L72181025_02520000829_b80.hdr", std::string(300, 'x'));
    Convert(TestData("l1g/" + kSmallScene), kSmallScene);
    Convert(TestData("l1g/" + kSmallScene), kSmallScene);
    EXPECT_EQ(Out("L71181025_02520000829_b10.bqw"),
              Bqw("30.00000000", "-30.00000000", " 423000 ", " 5720000 "));
    EXPECT_EQ(Out("L72181025_02520000829_b80.hdr"), Hdr(6, 8));
    EXPECT_EQ(Written().size(), 27u);
}

}  // namespace
}  // namespace ketrova
