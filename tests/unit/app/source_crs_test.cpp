#include "app/source_crs.hpp"

#include <gtest/gtest.h>

#include <string>

#include "app/selection.hpp"
#include "support/test_support.hpp"

namespace ketrova {
namespace {

using test::TempDir;
using test::TestData;

std::string NameOf(const std::string& path) {
    ConversionJob job;
    DeriveSourceFields(job, path, path.substr(path.find_last_of('/') + 1));
    return SourceCrsName(job);
}

// What the Reproject tab offers as the source's own system, by the way each
// layout states one.
TEST(SourceCrs, IsNamedAsTheSourceStatesIt) {
    TempDir dir;
    EXPECT_EQ(
        NameOf(dir.Write("p.points", "#CRS: EPSG:4326\nmapX,mapY,sourceX,sourceY\n1,2,3,-4\n")),
        "EPSG:4326");
    EXPECT_EQ(NameOf(TestData("tab/london.tab")),
              "CoordSys Earth Projection 8, 104, \"m\", 3, 0, 0.9996, 500000, 0 Units \"m\"");
    EXPECT_EQ(NameOf(dir.Write("o.poly", "999\r\no\r\n1 2\r\n3 4\r\nEND\r\n")), "");
    dir.Write(
        "o.prj",
        "PROJCS[\"Pulkovo_1942_GK_Zone_12\",GEOGCS[\"GCS_Pulkovo_1942\",DATUM[\"D_Pulkovo_1942\","
        "SPHEROID[\"Krasovsky_1940\",6378245.0,298.3]],PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0."
        "0174532925199433]],PROJECTION[\"Gauss_Kruger\"],PARAMETER[\"False_Easting\",12500000.0],"
        "PARAMETER[\"False_Northing\",0.0],PARAMETER[\"Central_Meridian\",69.0],PARAMETER[\"Scale_"
        "Factor\",1.0],PARAMETER[\"Latitude_Of_Origin\",0.0],UNIT[\"Meter\",1.0]]\n");
    EXPECT_EQ(NameOf(dir.Path().string() + "/o.poly"), "Pulkovo 1942 / Gauss-Kruger zone 12");
    // A TIC states none; a file that cannot be read names none either.
    EXPECT_EQ(NameOf(dir.Write("t.tic", "1 -2 3 4\r\n")), "");
    EXPECT_EQ(NameOf(dir.Path().string() + "/missing.tab"), "");
}

}  // namespace
}  // namespace ketrova
