#include "convert/met.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "core/conversion_error.hpp"
#include "formats/met_footprint.hpp"
#include "support/test_support.hpp"
#include "text/numbers.hpp"

namespace ketrova {
namespace {

using test::CrLf;
using test::ReadBytes;
using test::TempDir;
using test::TestData;

using Conversion = void (*)(ConversionJob&, const ConversionOptions&);

// Pieces of a metafile in the mixed-case notation the exact tests expect.
std::string GRing(std::string_view object, std::string_view values,
                  std::string_view valueWord = "Value") {
    std::string name = "GRingPoint" + std::string(object);
    return "            OBJECT = " + name + "\r\n              NUM_VAL = 4\r\n              " +
           std::string(valueWord) + " = (" + std::string(values) + ")\r\n" +
           "            END_OBJECT = " + name + "\r\n";
}
std::string Latitudes(std::string_view values = "50.1, 50.3, 49.2, 49.0") {
    return GRing("Latitude", values);
}
std::string Longitudes(std::string_view values = "30.2, 31.4, 31.5, 30.3") {
    return GRing("Longitude", values);
}
std::string QaCloud(std::string_view value) {
    return "        OBJECT = QAPercentCloudCover\r\n          NUM_VAL = 1\r\n          Value = " +
           std::string(value) + "\r\n        END_OBJECT = QAPercentCloudCover\r\n";
}
std::string DateTime(std::string_view date, std::string_view time) {
    return "  GROUP = SingleDateTime\r\n      OBJECT = TimeofDay\r\n            Value = \"" +
           std::string(time) +
           "\"\r\n      END_OBJECT = TimeofDay\r\n      OBJECT = CalendarDate\r\n"
           "            Value = \"" +
           std::string(date) +
           "\"\r\n      END_OBJECT = CalendarDate\r\n  END_GROUP = SingleDateTime\r\n";
}
std::string Metafile(std::string_view body) {
    return "GROUP = INVENTORYMETADATA\r\n" + std::string(body) +
           "END_GROUP = INVENTORYMETADATA\r\nEND\r\n";
}

const std::string kExpectedRsf =
    CrLf({"2 4", "\"NW\" 0 0 0.0 50.1 30.2 0.00 1", "\"NE\" 0 4099 0.0 50.3 31.4 0.00 1",
          "\"SE\" 4199 4099 0.0 49.2 31.5 0.00 1", "\"SW\" 4199 0 0.0 49 30.3 0.00 1"});

std::vector<double> Numbers(const std::string& text) {
    std::vector<double> numbers;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        numbers.push_back(std::strtod(line.c_str(), nullptr));
    }
    return numbers;
}

class MetConversion : public ::testing::Test {
  protected:
    std::string Convert(Conversion convert, std::string_view metafile, std::string_view extension,
                        bool l1b = false) {
        return ConvertFile(convert, dir_.Write("scene.met", metafile), extension, l1b);
    }

    std::string ConvertFile(Conversion convert, const std::string& source,
                            std::string_view extension, bool l1b = false,
                            std::string_view frame = "") {
        job_.SrcPath = source;
        job_.DstPath = dir_.File("scene." + std::string(extension));
        job_.TempFilePath = dir_.File("ketrova.temp");
        ConversionOptions options;
        options.L1b = l1b;
        options.FrameText = frame;
        convert(job_, options);
        return ReadBytes(job_.DstPath);
    }

    TempDir dir_;
    ConversionJob job_;
};

TEST_F(MetConversion, SceneToFourCornerRsfAndOutline) {
    EXPECT_EQ(ConvertFile(ConvertMetToRsf, TestData("met/aster_scene.met"), "rsf"),
              ReadBytes(TestData("met/aster_scene.expected.rsf")));
    EXPECT_EQ(ReadBytes(TestData("met/aster_scene.expected.rsf")), kExpectedRsf);
    EXPECT_EQ(ConvertFile(ConvertMetToPoly, TestData("met/aster_scene.met"), "poly"),
              ReadBytes(TestData("met/aster_scene.expected.poly")));
    EXPECT_EQ(ReadBytes(TestData("met/aster_scene.expected.poly")),
              CrLf({" 12", "170500_051341", " 30.2", " 50.1", " 31.4", " 50.3", " 31.5", " 49.2",
                    " 30.3", " 49"}));
}

TEST_F(MetConversion, EveryLineEndGivesTheSameOutput) {
    std::string crLf = ReadBytes(TestData("met/aster_scene.met"));
    for (std::string_view end : {"\n", "\r"}) {
        std::string other;
        for (std::size_t i = 0; i < crLf.size(); ++i) {
            if (crLf.compare(i, 2, "\r\n") == 0) {
                other += end;
                ++i;
            } else {
                other += crLf[i];
            }
        }
        EXPECT_EQ(Convert(ConvertMetToRsf, other, "rsf"),
                  ReadBytes(TestData("met/aster_scene.expected.rsf")));
        EXPECT_EQ(Convert(ConvertMetToPoly, other, "poly"),
                  ReadBytes(TestData("met/aster_scene.expected.poly")));
    }
}

TEST_F(MetConversion, ScratchCopyStaysAfterTheRun) {
    ConvertFile(ConvertMetToPoly, TestData("met/aster_scene.met"), "poly");
    std::string scratch = ReadBytes(job_.TempFilePath);
    EXPECT_NE(scratch.find("\r\n              50.1, 50.3, 49.2, 49.0)\r\n"), std::string::npos);
    EXPECT_NE(scratch.find("Value = 2000-05-17\r\n"), std::string::npos);
}

const std::string kExpectedPoly =
    CrLf({" 0", "_", " 30.2", " 50.1", " 31.4", " 50.3", " 31.5", " 49.2", " 30.3", " 49"});

// Where the exact scan reads numbers the file does not hold (the word and
// the equals sign as two zeros, a ring shifted by one field, a scan that
// stops before the ring), the file's own ring is written.
class MetMisreadRing : public MetConversion, public ::testing::WithParamInterface<std::string> {};

TEST_P(MetMisreadRing, GivesTheFilesOwnRing) {
    std::string metafile = Metafile(GetParam());
    EXPECT_EQ(Convert(ConvertMetToRsf, metafile, "rsf"), kExpectedRsf);
    EXPECT_EQ(Convert(ConvertMetToPoly, metafile, "poly"), kExpectedPoly);
}

INSTANTIATE_TEST_SUITE_P(
    ExactScan, MetMisreadRing,
    ::testing::Values(GRing("Latitude", "50.1, 50.3, 49.2, 49.0", "VALUE") +
                          GRing("Longitude", "30.2, 31.4, 31.5, 30.3", "VALUE"),
                      "            OBJECT = GRingPointLatitude\r\n              NUM_VAL = 4\r\n"
                      "              Value=(50.1, 50.3, 49.2, 49.0)\r\n"
                      "            END_OBJECT = GRingPointLatitude\r\n" +
                          Longitudes(),
                      Longitudes() + Latitudes()));

TEST_F(MetConversion, EndObjectLinesTriggerNothing) {
    // Were they taken, the reads after them would run past the end.
    std::string metafile = "GROUP = INVENTORYMETADATA\r\n" + Latitudes() + Longitudes() +
                           QaCloud("7") + "      END_OBJECT = CalendarDate";
    EXPECT_EQ(Convert(ConvertMetToRsf, metafile, "rsf"), kExpectedRsf);
    EXPECT_EQ(
        Convert(ConvertMetToPoly, metafile, "poly"),
        CrLf({" 7", "_", " 30.2", " 50.1", " 31.4", " 50.3", " 31.5", " 49.2", " 30.3", " 49"}));
}

TEST_F(MetConversion, LaterLatitudesReplaceEarlierOnes) {
    std::string metafile = Metafile(Latitudes("1, 2, 3, 4") + Latitudes() + Longitudes());
    EXPECT_EQ(Convert(ConvertMetToRsf, metafile, "rsf"), kExpectedRsf);
}

TEST_F(MetConversion, CloudCoverIsTheFirstNonZeroAndEndsTheScanAfterIt) {
    std::string gRing = Latitudes() + Longitudes();
    std::string poly =
        Convert(ConvertMetToPoly, Metafile(QaCloud("0") + QaCloud("35") + gRing), "poly");
    EXPECT_EQ(poly.substr(0, 5), " 35\r\n");
    EXPECT_EQ(Numbers(poly).at(2), 30.2);

    // With 35 first, the scan ends at the second, before the G-ring: the
    // ring is the file's own all the same.
    poly = Convert(ConvertMetToPoly, Metafile(QaCloud("35") + QaCloud("80") + gRing), "poly");
    EXPECT_EQ(poly, " 35" + kExpectedPoly.substr(2));
}

TEST_F(MetConversion, CloudCoverRoundsHalfToEven) {
    std::string poly =
        Convert(ConvertMetToPoly, Metafile(QaCloud("12.5") + Latitudes() + Longitudes()), "poly");
    EXPECT_EQ(poly.substr(0, 5), " 12\r\n");
}

struct LabelCase {
    std::string_view date;
    std::string_view time;
    std::string_view label;
};

class MetLabels : public MetConversion, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(MetLabels, DayMonthYearAndTime) {
    const LabelCase& c = GetParam();
    std::string poly = Convert(
        ConvertMetToPoly, Metafile(DateTime(c.date, c.time) + Latitudes() + Longitudes()), "poly");
    EXPECT_EQ(poly.substr(0, poly.find("\r\n", 5) + 2), CrLf({" 0", c.label}));
}

INSTANTIATE_TEST_SUITE_P(YearRule, MetLabels,
                         ::testing::Values(LabelCase{"2001-01-20", "10:00:00", "200101_100000"},
                                           LabelCase{"1999-12-31", "23:59:59", "311299_235959"},
                                           LabelCase{"2003-03-01", "00:00:01", "01032003_000001"},
                                           LabelCase{"2000-05-17", "05:13:41.797000Z",
                                                     "170500_051341"},
                                           LabelCase{"2002-05-17", "05:13:41", "17052002_051341"}));

TEST(MetLabel, MissingPartsLeaveThemOut) {
    EXPECT_EQ(MetLabel("", ""), "_");
    EXPECT_EQ(MetLabel("", "05:13:41"), "_051341");
    EXPECT_EQ(MetLabel("2002-05-17", ""), "17052002_");
}

TEST_F(MetConversion, AMetafileWithNeitherDateNorTimeIsLabelledUnderscore) {
    std::string poly = Convert(ConvertMetToPoly, Metafile(Latitudes() + Longitudes()), "poly");
    EXPECT_EQ(poly.substr(0, 7), CrLf({" 0", "_"}));
}

TEST_F(MetConversion, L1bMovesEachCornerByItsOwnEdges) {
    std::string metafile =
        Metafile(Latitudes("50, 50.5, 49, 48.6") + Longitudes("30, 31, 31.6, 30.4"));
    std::vector<double> off = Numbers(Convert(ConvertMetToPoly, metafile, "poly"));
    EXPECT_EQ(off, (std::vector<double>{0, 0, 30, 50, 31, 50.5, 31.6, 49, 30.4, 48.6}));

    // Northern extent 1, southern 1.2, western 1.4, eastern 1.5.
    std::vector<double> on = Numbers(Convert(ConvertMetToPoly, metafile, "poly", true));
    ASSERT_EQ(on.size(), 10u);
    const double expected[] = {30.091255, 49.9685588, 30.935069,  50.54848,
                               31.492288, 49.0474045, 30.4799284, 48.5680744};
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_NEAR(on[i + 2], expected[i], 1e-9) << "line " << i + 3;
    }
    // The control points are never moved.
    EXPECT_EQ(Convert(ConvertMetToRsf, metafile, "rsf").find("30.09"), std::string::npos);
}

TEST_F(MetConversion, CloudCoverBeyondSixteenBitsIsAnErrorAtItsLine) {
    std::string source =
        dir_.Write("big.met", Metafile(QaCloud("40000") + Latitudes() + Longitudes()));
    try {
        ConvertFile(ConvertMetToPoly, source, "poly");
        FAIL() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.File(), source);
        EXPECT_EQ(error.Line(), 4);
        EXPECT_EQ(error.Description(), "cloud cover out of range: 40000");
    }
}

struct CutCase {
    std::string_view text;
    std::int64_t line;
};

class MetCutShort : public MetConversion, public ::testing::WithParamInterface<CutCase> {};

TEST_P(MetCutShort, IsAnErrorNamingTheSourceAndLine) {
    const CutCase& c = GetParam();
    for (Conversion convert : {ConvertMetToRsf, ConvertMetToPoly}) {
        std::string source = dir_.Write("cut.met", c.text);
        try {
            ConvertFile(convert, source, "out");
            FAIL() << "no error";
        } catch (const ConversionError& error) {
            EXPECT_EQ(error.File(), source);
            EXPECT_EQ(error.Line(), c.line);
            EXPECT_EQ(error.Description(), "input past end of file");
        }
        EXPECT_FALSE(std::filesystem::exists(dir_.File("scene.out")));
        EXPECT_TRUE(std::filesystem::exists(dir_.File("ketrova.temp")));
    }
}

INSTANTIATE_TEST_SUITE_P(
    InsideASkipOrARead, MetCutShort,
    ::testing::Values(CutCase{"GROUP = X\r\n  OBJECT = GRingPointLatitude\r\n", 2},
                      CutCase{"  OBJECT = GRingPointLatitude\r\n    NUM_VAL = 4\r\n"
                              "    Value = (50.1, 50.3,\r\n",
                              3},
                      CutCase{"  OBJECT = GRingPointLongitude\n    NUM_VAL = 4\n"
                              "    Value = (1, 2, 3)",
                              3}));

TEST_F(MetConversion, AMissingSourceWritesNothing) {
    ConversionJob& job = job_;
    job.SrcPath = dir_.File("missing.met");
    job.DstPath = dir_.File("scene.rsf");
    job.TempFilePath = dir_.File("ketrova.temp");
    EXPECT_THROW(ConvertMetToRsf(job, {}), ConversionError);
    EXPECT_THROW(ConvertMetToPoly(job, {}), ConversionError);
    EXPECT_FALSE(std::filesystem::exists(job.DstPath));
    EXPECT_FALSE(std::filesystem::exists(job.TempFilePath));
}

// Real MODIS metafiles, in capitals with padded equals signs, read as ODL.
// Their rings start at the south-west corner; the RSF names the corners by
// where they lie and ties them to the product's tile, and the outline runs
// on across 180 degrees.
struct RealMetafile {
    std::string_view file;
    std::array<double, 4> latitude;
    std::array<double, 4> longitude;
    std::array<std::size_t, 4> nwNeSeSw;  // indices into the file's ring
    int cells;
    std::array<double, 4> drawnLongitude;
    std::string_view cloud;
    std::string_view label;
};

std::string ExpectedRsf(const std::array<double, 4>& latitude,
                        const std::array<double, 4>& longitude,
                        const std::array<std::size_t, 4>& order, int columns, int rows) {
    const std::string last = std::to_string(columns - 1), bottom = std::to_string(rows - 1);
    const std::string pixels[] = {"\"NW\" 0 0 ", "\"NE\" 0 " + last + " ",
                                  "\"SE\" " + bottom + " " + last + " ",
                                  "\"SW\" " + bottom + " 0 "};
    std::string rsf = "2 4\r\n";
    for (std::size_t k = 0; k < 4; ++k) {
        rsf += pixels[k] + "0.0 " + PlainNumber(latitude[order[k]]) + " " +
               PlainNumber(longitude[order[k]]) + " 0.00 1\r\n";
    }
    return rsf;
}

class RealMetafiles : public MetConversion, public ::testing::WithParamInterface<RealMetafile> {};

TEST_P(RealMetafiles, CornersByWhereTheyLieOnTheProductsTile) {
    const RealMetafile& c = GetParam();
    std::string source = TestData("met/" + std::string(c.file));
    std::string poly = CrLf({c.cloud, c.label});
    for (std::size_t i = 0; i < 4; ++i) {
        poly += CrLf({StrNumber(c.drawnLongitude[i]), StrNumber(c.latitude[i])});
    }
    EXPECT_EQ(ConvertFile(ConvertMetToRsf, source, "rsf"),
              ExpectedRsf(c.latitude, c.longitude, c.nwNeSeSw, c.cells, c.cells));
    EXPECT_EQ(ConvertFile(ConvertMetToPoly, source, "poly"), poly);
}

INSTANTIATE_TEST_SUITE_P(
    Modis, RealMetafiles,
    ::testing::Values(
        RealMetafile{"MOD14A1.A2000049.h00v10.006.2015041132152.hdf.met",
                     {-19.1890069799026, -9.97540516645831, -9.98350640613325, -19.1742696755989},
                     {179.856249822416, -179.999629443379, -172.614437015981, -172.470355262569},
                     {1, 2, 3, 0},
                     1200,
                     {179.856249822416, -179.999629443379 + 360, -172.614437015981 + 360,
                      -172.470355262569 + 360},
                     " 0",
                     "180200_000000"},
        RealMetafile{
            "MYD13Q1.A2002185.h00v09.006.2015149071135.hdf.met",
            {-9.99897818038112, 0.0068192428090709, -5.67120187035294e-06, -9.99094976958276},
            {179.92847338047, -179.999951699336, -169.991725713781, -169.920139762593},
            {1, 2, 3, 0},
            4800,
            {179.92847338047, -179.999951699336 + 360, -169.991725713781 + 360,
             -169.920139762593 + 360},
            " 65",
            "04072002_000000"},
        RealMetafile{"MOD09GQ.A2016358.h13v04.006.2016360104606.hdf.met",
                     {39.7936609663571, 49.9999999955098, 50.0582088302458, 39.8336587906012},
                     {-65.1500390235674, -77.7861913287703, -62.1190949180196, -52.0093987755666},
                     {1, 2, 3, 0},
                     4800,
                     {-65.1500390235674, -77.7861913287703, -62.1190949180196, -52.0093987755666},
                     " 0",
                     "23122016_134500"}));

TEST_F(MetConversion, RealMetafileWithLfAndCrLfGivesTheSameOutline) {
    std::string lf = ReadBytes(TestData("met/MOD14A1.A2000049.h00v10.006.2015041132152.hdf.met"));
    std::string crLf;
    for (char c : lf) {
        crLf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    EXPECT_EQ(
        Convert(ConvertMetToPoly, crLf, "poly"),
        ConvertFile(ConvertMetToPoly,
                    TestData("met/MOD14A1.A2000049.h00v10.006.2015041132152.hdf.met"), "poly"));
}

// The archives' XML of products beyond those above, each on its product's
// tile: 1 km land surface temperature, 500 m land cover across 180 degrees.
// Which corner is which is the corner naming's own matter; here, the frame.
struct RealXmlTile {
    std::string_view file;
    std::array<double, 4> latitude;
    std::array<double, 4> longitude;
    int cells;
};

class RealXmlTiles : public MetConversion, public ::testing::WithParamInterface<RealXmlTile> {};

TEST_P(RealXmlTiles, CornersOnTheProductsTile) {
    const RealXmlTile& c = GetParam();
    std::istringstream rsf(
        ConvertFile(ConvertMetToRsf, TestData("met/" + std::string(c.file)), "rsf"));
    const std::string last = std::to_string(c.cells - 1);
    const std::array<std::string, 4> pixels = {"\"NW\" 0 0 0.0 ", "\"NE\" 0 " + last + " 0.0 ",
                                               "\"SE\" " + last + " " + last + " 0.0 ",
                                               "\"SW\" " + last + " 0 0.0 "};
    std::vector<std::string> corners;
    std::vector<std::string> ring;
    std::string line;
    std::getline(rsf, line);
    EXPECT_EQ(line, "2 4\r");
    for (std::size_t k = 0; k < 4; ++k) {
        std::getline(rsf, line);
        ASSERT_EQ(line.rfind(pixels[k], 0), 0u) << line;
        corners.push_back(line.substr(pixels[k].size()));
        ring.push_back(PlainNumber(c.latitude[k]) + " " + PlainNumber(c.longitude[k]) +
                       " 0.00 1\r");
    }
    std::sort(corners.begin(), corners.end());
    std::sort(ring.begin(), ring.end());
    EXPECT_EQ(corners, ring);
}

INSTANTIATE_TEST_SUITE_P(
    Modis, RealXmlTiles,
    ::testing::Values(
        RealXmlTile{"MOD21A2.A2005361.h10v04.006.2018286181506.hdf.xml",
                    {39.7556817203217, 49.967693939585, 50.1046853303771, 39.8554224326714},
                    {-104.52019611598, -124.885362059179, -109.002143160265, -91.1909609510465},
                    1200},
        RealXmlTile{"MCD12Q1.A2001001.h00v08.006.2018142182903.hdf.xml",
                    {-0.006836, 9.998978, 9.990931, 0.000006},
                    {-179.999952, 179.928473, -169.920147, -169.991733},
                    2400}));

// A swath follows the orbit: no frame is its own, and the refusal says so
// before anything is written; the frame given is the one it is tied to.
TEST_F(MetConversion, ASwathTakesOnlyTheFrameGiven) {
    const std::string source =
        TestData("met/swath/MYD03.A2019051.1225.061.2019051131153.NRT.hdf.met");
    try {
        ConvertFile(ConvertMetToRsf, source, "rsf");
        FAIL() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.File(), source);
        EXPECT_EQ(error.Description().rfind("MYD03 is a swath: it follows the satellite's orbit, "
                                            "so it has no fixed frame; give ",
                                            0),
                  0u)
            << error.Description();
        EXPECT_NE(error.Description().find("--frame COLUMNSxROWS"), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(dir_.File("scene.rsf")));
    EXPECT_EQ(ConvertFile(ConvertMetToRsf, source, "rsf", false, "1354x2030"),
              ExpectedRsf({29.5170117594673, 26.1480434828114, 43.2445462598877, 47.7959787025408},
                          {25.3839329817764, 1.80418778807854, -6.50842421663422, 23.0260060198343},
                          {2, 3, 0, 1}, 1354, 2030));
}

std::string CapitalsGRing(std::string_view latitudes, std::string_view object = "LATITUDE") {
    return "    OBJECT                 = GRINGPOINT" + std::string(object) +
           "\n"
           "      NUM_VAL              = 4\n"
           "      VALUE                = (" +
           std::string(latitudes) +
           ")\n"
           "    END_OBJECT             = GRINGPOINT" +
           std::string(object) + "\n";
}
std::string CapitalsLongitudes() {
    return CapitalsGRing("7, 8, 9, 10", "LONGITUDE");
}

TEST_F(MetConversion, OdlReadingTakesSingleDateTimeAndTheFirstNonZeroCloudCover) {
    std::string metafile =
        "GROUP = INVENTORYMETADATA\n"
        "  OBJECT = QAPERCENTCLOUDCOVER\n    VALUE = 0\n  END_OBJECT = QAPERCENTCLOUDCOVER\n"
        "  OBJECT = QAPERCENTCLOUDCOVER\n    VALUE = \"35\"\n  END_OBJECT = QAPERCENTCLOUDCOVER\n"
        "  OBJECT = QAPERCENTCLOUDCOVER\n    VALUE = 80\n  END_OBJECT = QAPERCENTCLOUDCOVER\n"
        "  GROUP = RANGEDATETIME\n"
        "    OBJECT = RANGEBEGINNINGDATE\n      VALUE = \"2016-12-23\"\n"
        "    END_OBJECT = RANGEBEGINNINGDATE\n"
        "    OBJECT = RANGEBEGINNINGTIME\n      VALUE = \"13:45:00.000000\"\n"
        "    END_OBJECT = RANGEBEGINNINGTIME\n"
        "  END_GROUP = RANGEDATETIME\n"
        "  GROUP = SINGLEDATETIME\n"
        "    OBJECT = CALENDARDATE\n      VALUE = \"2001-01-20\"\n    END_OBJECT = CALENDARDATE\n"
        "  END_GROUP = SINGLEDATETIME\n" +
        CapitalsGRing("1.5, 2.5, 3.5, 4.5") + CapitalsLongitudes() +
        "END_GROUP = INVENTORYMETADATA\nEND\n";
    EXPECT_EQ(
        Convert(ConvertMetToPoly, metafile, "poly"),
        CrLf({" 35", "200101_134500", " 7", " 1.5", " 8", " 2.5", " 9", " 3.5", " 10", " 4.5"}));
}

TEST_F(MetConversion, OdlReadingLeavesTheExactCloudCoverWhenItFindsNone) {
    // The attribute test needs no OBJECT word, so it also finds the cloud
    // cover of a metafile in capitals.
    std::string metafile =
        "GROUP = INVENTORYMETADATA\n"
        "  OBJECT = ADDITIONALATTRIBUTENAME\n"
        "    VALUE = \"SceneCloudCoverage\"\n"
        "  END_OBJECT = ADDITIONALATTRIBUTENAME\n"
        "  OBJECT = PARAMETERVALUE\n\n\n\n\n\n    22\n"
        "  END_OBJECT = PARAMETERVALUE\n" +
        CapitalsGRing("1.5, 2.5, 3.5, 4.5") + CapitalsLongitudes() +
        "END_GROUP = INVENTORYMETADATA\n";
    EXPECT_EQ(Convert(ConvertMetToPoly, metafile, "poly"),
              CrLf({" 22", "_", " 7", " 1.5", " 8", " 2.5", " 9", " 3.5", " 10", " 4.5"}));
}

// A metafile that lacks a ring gave zeros for it; now it writes nothing.
class MetWithoutRing : public MetConversion, public ::testing::WithParamInterface<std::string> {};

TEST_P(MetWithoutRing, IsAnErrorNamingTheFile) {
    std::string source = dir_.Write("scene.met", GetParam());
    for (Conversion convert : {ConvertMetToRsf, ConvertMetToPoly}) {
        try {
            ConvertFile(convert, source, "out");
            FAIL() << "no error";
        } catch (const ConversionError& error) {
            EXPECT_EQ(error.File(), source);
            EXPECT_NE(error.Description().find("no G-ring"), std::string::npos)
                << error.Description();
        }
        EXPECT_FALSE(std::filesystem::exists(dir_.File("scene.out")));
    }
}

INSTANTIATE_TEST_SUITE_P(
    NoneOrHalf, MetWithoutRing,
    ::testing::Values(
        "GROUP = INVENTORYMETADATA\n  OBJECT = QAPERCENTCLOUDCOVER\n    VALUE = "
        "35\n  END_OBJECT = QAPERCENTCLOUDCOVER\nEND_GROUP = INVENTORYMETADATA\nEND\n",
        Metafile(Latitudes()), Metafile(Longitudes()), CapitalsLongitudes()));

TEST_F(MetConversion, AnOdlGRingThatIsNotFourNumbersIsAnError) {
    for (std::string_view values : {"1, 2, 3", "1, 2, x, 4", "1, 2, 3, inf"}) {
        std::string source = dir_.Write("bad.met", "\n" + CapitalsGRing(values));
        try {
            ConvertFile(ConvertMetToRsf, source, "rsf");
            FAIL() << values;
        } catch (const ConversionError& error) {
            EXPECT_EQ(error.File(), source);
            EXPECT_EQ(error.Line(), 4) << values;
        }
    }
    // A longer ring gives its first four points.
    std::string rsf =
        Convert(ConvertMetToRsf, CapitalsGRing("1, 2, 3, 4, 5") + CapitalsLongitudes(), "rsf");
    EXPECT_NE(rsf.find("\"SW\" 4199 0 0.0 4 10 0.00 1"), std::string::npos);
}

}  // namespace
}  // namespace ketrova
