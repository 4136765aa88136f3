#include "formats/met_xml.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "convert/met.hpp"
#include "core/conversion_error.hpp"
#include "support/test_support.hpp"
#include "text/numbers.hpp"

namespace ketrova {
namespace {

using test::CrLf;
using test::ReadBytes;
using test::TempDir;
using test::TestData;

using Conversion = void (*)(ConversionJob&, const ConversionOptions&);

const std::pair<Conversion, std::string_view> kBoth[] = {{ConvertMetToRsf, "rsf"},
                                                         {ConvertMetToPoly, "poly"}};

class MetXml : public ::testing::Test {
  protected:
    std::string Convert(Conversion convert, const std::string& source, std::string_view extension,
                        const ConversionOptions& options = {}) {
        job_.SrcPath = source;
        job_.DstPath = dir_.File("out." + std::string(extension));
        job_.TempFilePath = dir_.File("ketrova.temp");
        convert(job_, options);
        return ReadBytes(job_.DstPath);
    }

    TempDir dir_;
    ConversionJob job_;
};

// The archives' XML twins: MODIS rings start at any corner and are named by
// where they lie on the product's tile; ASTER keeps its order and frame.
struct RealXml {
    std::string_view file;
    std::array<std::string_view, 4> nwNeSeSw;  // "LATITUDE LONGITUDE" as written
    std::string_view lastColumn;
    std::string_view lastRow;
    std::string_view head;  // cloud cover and label lines of the outline
};

class RealXmlFiles : public MetXml, public ::testing::WithParamInterface<RealXml> {};

TEST_P(RealXmlFiles, GiveTheCornersWhereTheyLie) {
    const RealXml& c = GetParam();
    std::string source = TestData("met/" + std::string(c.file));
    const std::string column(c.lastColumn), row(c.lastRow);
    const std::string pixels[] = {"\"NW\" 0 0", "\"NE\" 0 " + column,
                                  "\"SE\" " + row + " " + column, "\"SW\" " + row + " 0"};
    std::string rsf = "2 4\r\n";
    for (std::size_t k = 0; k < 4; ++k) {
        rsf += pixels[k] + " 0.0 " + std::string(c.nwNeSeSw[k]) + " 0.00 1\r\n";
    }
    EXPECT_EQ(Convert(ConvertMetToRsf, source, "rsf"), rsf);
    std::string poly = Convert(ConvertMetToPoly, source, "poly");
    EXPECT_EQ(poly.substr(0, c.head.size()), c.head);
}

INSTANTIATE_TEST_SUITE_P(
    Archives, RealXmlFiles,
    ::testing::Values(
        RealXml{"MOD11A1.A2022030.h10v05.006.2022031094827.hdf.xml",
                {"39.9958333333333 -104.438013067114", "39.9958333333333 -91.3839615039452",
                 "30.0041666666667 -80.8406494782854", "30.0041666666667 -92.388605818441"},
                "1199",
                "1199",
                " 30\r\n30012022_000000\r\n"},
        RealXml{"MOD14A1.A2022033.h11v05.061.2022041234759.hdf.xml",
                {"39.9999999964079 -91.3785102402463", "40.0539543997624 -78.110571576758",
                 "29.8919942789078 -69.0368143977928", "29.8459315745197 -80.7657805985677"},
                "1199",
                "1199",
                " 0\r\n02022022_000000\r\n"},
        RealXml{"MYD13Q1.A2022009.h09v06.061.2022028072010.hdf.xml",
                {"29.9999999973059 -103.923048441979", "30.0438375723808 -92.0524964048955",
                 "19.9358874145633 -84.8251194107616", "19.8938932482369 -95.7583012079626"},
                "4799",
                "4799",
                " 2\r\n09012022_000000\r\n"},
        RealXml{"AST_L1T_00305032000040446_20150409135350_78838.hdf.xml",
                {"15.7673228577021 102.685261260459", "15.7742405668264 103.467912710542",
                 "15.1040095755409 103.472824966208", "15.0973996420643 102.692678376984"},
                "4099",
                "4199",
                " 57\r\n030500_040446\r\n"},
        RealXml{"AST_L1T_00303042000203404_20150409092553_2788.hdf.xml",
                {"-77.1786039739731 169.795347787951", "-77.1671592049572 173.739504972016",
                 "-78.0346654413081 173.935008816636", "-78.0469672017765 169.709260794054"},
                "4099",
                "4199",
                " 75\r\n040300_203404\r\n"}));

TEST_F(MetXml, GivesTheSameBytesAsItsOdlTwin) {
    const std::string odl = TestData("met/MOD14A1.A2000049.h00v10.006.2015041132152.hdf.met");
    const std::string xml = TestData("met/MOD14A1.A2000049.h00v10.twin.xml");
    for (auto [convert, extension] : kBoth) {
        std::string fromOdl = Convert(convert, odl, extension);
        EXPECT_EQ(Convert(convert, xml, extension), fromOdl) << extension;
    }
    // Across 180 degrees the outline runs on beyond it.
    EXPECT_NE(Convert(ConvertMetToPoly, xml, "poly").find(" 180.000370556621\r\n"),
              std::string::npos);
}

struct BadXml {
    std::string text;
    std::int64_t line;
    std::string_view reason;  // a part of the description
};

class BadXmlFiles : public MetXml, public ::testing::WithParamInterface<BadXml> {};

std::string Granule(std::string_view points) {
    return "<GranuleMetaDataFile>\n<GPolygon>\n<Boundary>\n" + std::string(points) +
           "</Boundary>\n</GPolygon>\n</GranuleMetaDataFile>\n";
}
std::string Point(std::string_view longitude, std::string_view latitude = "1") {
    return "<Point><PointLongitude>" + std::string(longitude) + "</PointLongitude><PointLatitude>" +
           std::string(latitude) + "</PointLatitude></Point>\n";
}

TEST_P(BadXmlFiles, IsAnErrorAtItsLineAndWritesNothing) {
    const BadXml& c = GetParam();
    std::string source = dir_.Write("bad.hdf.xml", c.text);
    for (auto [convert, extension] : kBoth) {
        try {
            Convert(convert, source, extension);
            FAIL() << "no error";
        } catch (const ConversionError& error) {
            EXPECT_EQ(error.File(), source);
            EXPECT_EQ(error.Line(), c.line) << error.Description();
            EXPECT_NE(error.Description().find(c.reason), std::string::npos) << error.Description();
        }
        EXPECT_FALSE(std::filesystem::exists(dir_.File("out." + std::string(extension))));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Refused, BadXmlFiles,
    ::testing::Values(
        BadXml{"<GranuleMetaDataFile>\n<GPolygon>\n</Boundary>\n", 3, "malformed XML"},
        BadXml{Granule(Point("1") + Point("2") + Point("3")), 3, "holds 3 points"},
        BadXml{Granule(Point("1") + Point("2") + Point("x") + Point("4")), 6, "not a number"},
        BadXml{Granule(Point("1") + Point("2") + Point("3") +
                       "<Point><PointLongitude>4</PointLongitude></Point>\n"),
               7, "no <PointLatitude>"},
        BadXml{"<GranuleMetaDataFile>\n<ShortName>X</ShortName>\n</GranuleMetaDataFile>\n", 0,
               "no G-ring"},
        BadXml{"<?xml version=\"1.0\"?>\n<Other/>\n", 2, "root element is <Other>"}));

TEST(GranuleSniff, TakesHdfXmlByNameAndOtherXmlByItsRoot) {
    TempDir dir;
    EXPECT_TRUE(IsGranuleMetadataXml(dir.Write("scene.HDF.XML", "<Other/>")));
    EXPECT_TRUE(IsGranuleMetadataXml(dir.Write("scene.xml", "<GranuleMetaDataFile/>")));
    EXPECT_FALSE(IsGranuleMetadataXml(dir.Write("other.xml", "<Other/>")));
    // Its conversion says what is wrong with it.
    EXPECT_TRUE(IsGranuleMetadataXml(dir.Write("broken.xml", "<GranuleMetaDataFile>")));
}

}  // namespace
}  // namespace ketrova
