#include "convert/lnd.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <set>

#include "core/conversion_error.hpp"
#include "support/test_support.hpp"
#include "support/tiny_jpeg.hpp"

namespace ketrova {
namespace {

using test::CrLf;
using test::ReadBytes;
using test::TempDir;
using test::TestData;

constexpr const char* kFirstScene = "050101_090507.rsf";
constexpr const char* kSecondScene = "12012009_000007.rsf";

// Answers from a table of paths; counts what it was asked.
class FakeProbe : public ImageSizeProbe {
  public:
    std::map<std::string, PixelSize> sizes;
    std::vector<std::string> asked;

    std::optional<PixelSize> Measure(const std::string& path) override {
        asked.push_back(path);
        auto found = sizes.find(path);
        if (found == sizes.end()) {
            return std::nullopt;
        }
        return found->second;
    }
};

std::set<std::string> Listing(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// A source folder with the table, a separate destination folder, and a
// scratch file beside neither, the way the command line lays them out.
struct Workspace {
    TempDir root;
    ConversionJob job;
    ConversionOptions options;

    explicit Workspace(std::string_view table) {
        std::filesystem::create_directory(root.Path() / "src");
        std::filesystem::create_directory(root.Path() / "dst");
        std::filesystem::create_directory(root.Path() / "tmp");
        job.SrcDir = root.File("src") + "/";
        job.SrcPath = job.SrcDir + "table.lnd";
        job.DstDir = root.File("dst") + "/";
        job.DstPath = job.DstDir + "any.rsf";
        job.TempFilePath = root.File("tmp") + "/ketrova.temp";
        test::WriteBytes(job.SrcPath, table);
    }

    std::string Dst(std::string_view name) const { return job.DstDir + std::string(name); }
    std::set<std::string> Written() const { return Listing(root.Path() / "dst"); }
    bool ScratchGone() const { return !std::filesystem::exists(job.TempFilePath); }
    // Nothing beside the three folders and nothing new in the source's.
    void ExpectNothingOutsideDst() const {
        EXPECT_EQ(Listing(root.Path()), (std::set<std::string>{"dst", "src", "tmp"}));
        std::set<std::string> sources = Listing(root.Path() / "src");
        sources.erase("050101_090507.jpg");
        EXPECT_EQ(sources, std::set<std::string>{"table.lnd"});
    }
};

// A table row: 26 ignored characters, then the columns.
std::string Row(std::string_view date, std::string_view time, std::string_view corners) {
    std::string row = "LE71230260010050905       | ";
    row += date;
    row += " |";
    row += time;
    row += '|';
    row += corners;
    return row;
}

constexpr const char* kCorners = "52.5|104.25|52.75|106.5|51.0|106.75|50.875|104.125";
constexpr const char* kHeadings = "Scene                     |Date |Time |Corners";
constexpr const char* kHyphens = "------------------------------------------------";

struct TableCase {
    const char* fixture;
    const char* sceneType;
    const char* expected;  // folder of the expected files
};

void PrintTo(const TableCase& c, std::ostream* out) {
    *out << c.fixture << " as '" << c.sceneType << "'";
}

class TableForms : public ::testing::TestWithParam<TableCase> {};

// The plain table and the saved web page (LF line ends, tags, labels,
// quotes, E1SC, ".0|" times, short lines) give the same files.
TEST_P(TableForms, WriteOneExactRsfPerSceneIntoTheDestinationFolder) {
    const TableCase& c = GetParam();
    Workspace space(ReadBytes(TestData(std::string("lnd/") + c.fixture)));
    space.options.SceneTypeText = c.sceneType;
    FakeProbe probe;
    ConvertLndToRsf(space.job, space.options, probe);

    EXPECT_EQ(space.Written(), (std::set<std::string>{kFirstScene, kSecondScene}));
    for (const char* scene : {kFirstScene, kSecondScene}) {
        EXPECT_EQ(ReadBytes(space.Dst(scene)),
                  ReadBytes(TestData(std::string("lnd/expected/") + c.expected + "/" + scene)))
            << scene;
    }
    EXPECT_TRUE(space.ScratchGone());
    space.ExpectNothingOutsideDst();
    EXPECT_EQ(probe.asked.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, TableForms,
                         ::testing::Values(TableCase{"plain.lnd", "Aster", "aster"},
                                           TableCase{"plain.lnd", "Landsat", "landsat"},
                                           TableCase{"web.lnd", "Aster", "aster"},
                                           TableCase{"web.lnd", "Landsat", "landsat"},
                                           TableCase{"plain.lnd", "ASTER", "aster"},
                                           TableCase{"plain.lnd", "aster", "aster"},
                                           TableCase{"plain.lnd", "", "landsat"},
                                           TableCase{"plain.lnd", "Aster ", "landsat"}),
                         [](const auto& info) {
                             std::string name =
                                 std::string(info.param.fixture) + "_" + info.param.sceneType;
                             for (char& c : name) {
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return std::to_string(info.index) + "_" + name;
                         });

std::string FirstRsf(const Workspace& space) {
    return ReadBytes(space.Dst(kFirstScene));
}

std::string Corners(std::string_view nw, std::string_view ne, std::string_view se,
                    std::string_view sw) {
    auto line = [](std::string_view name, std::string_view pixels, std::string_view map) {
        return "\"" + std::string(name) + "\" " + std::string(pixels) + " 0.0 " + std::string(map) +
               " 0.00 1";
    };
    std::string a = line("NW", nw, "52.5 104.25"), b = line("NE", ne, "52.75 106.5");
    std::string c = line("SE", se, "51 106.75"), d = line("SW", sw, "50.875 104.125");
    return CrLf({"2 4", a, b, c, d});
}

std::string TwoSameCornerScenes() {
    return CrLf({kHeadings, kHyphens, Row("5 Jan 2001", "09:05:07.0", kCorners),
                 Row("6 Jan 2001", "09:05:07.0", kCorners)});
}

// The measured size moves NE, SE and SW; NW keeps the kind's place, and a
// later scene without an image keeps the measured corners.
TEST(LndBrowseImages, MeasuredCornersStayForLaterScenes) {
    for (const char* kind : {"Aster", "Landsat"}) {
        Workspace space(TwoSameCornerScenes());
        space.options.SceneTypeText = kind;
        test::WriteBytes(space.job.SrcDir + "050101_090507.jpg", "stands for a picture");
        FakeProbe probe;
        probe.sizes[space.job.SrcDir + "050101_090507.jpg"] = {300, 200};
        ConvertLndToRsf(space.job, space.options, probe);

        std::string nw = std::string(kind) == "Aster" ? "1 1" : "0 15";
        std::string expected = Corners(nw, "1 300", "200 300", "200 1");
        EXPECT_EQ(FirstRsf(space), expected) << kind;
        EXPECT_EQ(ReadBytes(space.Dst("060101_090507.rsf")), expected) << kind;
        EXPECT_EQ(probe.asked, std::vector<std::string>{space.job.SrcDir + "050101_090507.jpg"});
        EXPECT_EQ(space.job.ImageWidthPx, 300);
        EXPECT_EQ(space.job.ImageHeightPx, 200);
    }
}

TEST(LndBrowseImages, RealJpegBesideTheTableIsMeasured) {
    Workspace space(TwoSameCornerScenes());
    test::WriteBytes(space.job.SrcDir + "050101_090507.jpg", test::TinyJpeg(300, 200));
    ConvertLndToRsf(space.job, space.options);
    EXPECT_EQ(FirstRsf(space), Corners("1 1", "1 300", "200 300", "200 1"));
    space.ExpectNothingOutsideDst();
}

// The browse image is found whatever the case of its extension; the base
// name stays as the scene builds it.
struct BrowseImageCase {
    const char* name;
    bool measured;
};

void PrintTo(const BrowseImageCase& c, std::ostream* out) {
    *out << c.name;
}

class LndBrowseImageCase : public ::testing::TestWithParam<BrowseImageCase> {};

TEST_P(LndBrowseImageCase, IsMeasured) {
    Workspace space(TwoSameCornerScenes());
    const std::string image = space.job.SrcDir + GetParam().name;
    test::WriteBytes(image, "stands for a picture");
    FakeProbe probe;
    probe.sizes[image] = {300, 200};
    ConvertLndToRsf(space.job, space.options, probe);
    if (GetParam().measured) {
        EXPECT_EQ(probe.asked, std::vector<std::string>{image});
        EXPECT_EQ(FirstRsf(space), Corners("1 1", "1 300", "200 300", "200 1"));
    } else {
        EXPECT_TRUE(probe.asked.empty());
        EXPECT_EQ(FirstRsf(space), Corners("1 1", "1 224", "208 224", "208 1"));
    }
}

INSTANTIATE_TEST_SUITE_P(Names, LndBrowseImageCase,
                         ::testing::Values(BrowseImageCase{"050101_090507.jpg", true},
                                           BrowseImageCase{"050101_090507.JPG", true},
                                           BrowseImageCase{"050101_090507.Jpg", true},
                                           BrowseImageCase{"050101_090507.jPg", true},
                                           // Not the scene's image: another extension or name.
                                           BrowseImageCase{"050101_090507.jpeg", false},
                                           BrowseImageCase{"050101_090507.png", false},
                                           BrowseImageCase{"050101_090508.JPG", false}));

// A picture that cannot be read keeps the size of the last one measured;
// before any was measured the kind's corners stay rather than zeros.
TEST(LndBrowseImages, UnreadablePictureKeepsTheLastSize) {
    Workspace space(TwoSameCornerScenes());
    test::WriteBytes(space.job.SrcDir + "050101_090507.jpg", "not a JPEG at all");
    ConvertLndToRsf(space.job, space.options);
    EXPECT_EQ(FirstRsf(space), Corners("1 1", "1 224", "208 224", "208 1"));
    EXPECT_EQ(space.job.ImageWidthPx, 0);

    space.job.ImageWidthPx = 640;  // an earlier table's picture
    space.job.ImageHeightPx = 480;
    ConvertLndToRsf(space.job, space.options);
    EXPECT_EQ(FirstRsf(space), Corners("1 1", "1 640", "480 640", "480 1"));
}

TEST(LndTables, SameDateAndTimeLeaveTheLaterScene) {
    Workspace space(CrLf({kHeadings, kHyphens, Row("5 Jan 2001", "09:05:07", kCorners),
                          Row("5 Jan 2001", "09:05:07", "1|2|3|4|5|6|7|8")}));
    ConvertLndToRsf(space.job, space.options);
    EXPECT_EQ(space.Written(), std::set<std::string>{kFirstScene});
    EXPECT_EQ(FirstRsf(space),
              CrLf({"2 4", "\"NW\" 1 1 0.0 1 2 0.00 1", "\"NE\" 1 224 0.0 3 4 0.00 1",
                    "\"SE\" 208 224 0.0 5 6 0.00 1", "\"SW\" 208 1 0.0 7 8 0.00 1"}));
}

// A scene may span lines, and lines of blanks or shorter than 27
// characters are no part of it.
TEST(LndTables, ScenesSpanLinesAndShortLinesVanish) {
    std::string row = Row("5 Jan 2001", "09:05:07", "52.5|104.25|52.75|106.5");
    std::string rest = std::string(26, ' ') + "|51.0|106.75|50.875|104.125";
    Workspace space(
        CrLf({kHeadings, kHyphens, "short", "", std::string(40, ' '), row, "tiny", rest}));
    ConvertLndToRsf(space.job, space.options);
    EXPECT_EQ(space.Written(), std::set<std::string>{kFirstScene});
    EXPECT_EQ(FirstRsf(space), Corners("1 1", "1 224", "208 224", "208 1"));
}

TEST(LndTables, NoRowAfterTheHyphensWritesNothing) {
    Workspace space(CrLf({kHeadings, kHyphens, "", "short line"}));
    ConvertLndToRsf(space.job, space.options);
    EXPECT_TRUE(space.Written().empty());
    EXPECT_TRUE(space.ScratchGone());
}

TEST(LndTables, TableWithoutHyphenLineIsAnError) {
    Workspace space(CrLf({kHeadings, Row("5 Jan 2001", "09:05:07", kCorners)}));
    try {
        ConvertLndToRsf(space.job, space.options);
        FAIL() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.File(), space.job.SrcPath);
        EXPECT_EQ(error.Line(), 2);
        EXPECT_NE(error.Description().find("\"-----\""), std::string::npos);
    }
    EXPECT_TRUE(space.Written().empty());
    EXPECT_TRUE(space.ScratchGone());
}

struct BrokenCase {
    const char* name;
    std::string row;
    const char* description;
};

void PrintTo(const BrokenCase& c, std::ostream* out) {
    *out << c.row;
}

class BrokenScenes : public ::testing::TestWithParam<BrokenCase> {};

// The broken scene stands on line 5 of the table, after a good scene and
// a blank line. The error names that line; the good scene's file stays;
// nothing is written for the broken one, and nothing outside the
// destination folder.
TEST_P(BrokenScenes, StopWithTheTableLineAndKeepEarlierScenes) {
    Workspace space(
        CrLf({kHeadings, kHyphens, Row("5 Jan 2001", "09:05:07", kCorners), "", GetParam().row}));
    try {
        ConvertLndToRsf(space.job, space.options);
        FAIL() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.File(), space.job.SrcPath);
        EXPECT_EQ(error.Line(), 5);
        EXPECT_EQ(error.Description(), GetParam().description);
    }
    EXPECT_EQ(space.Written(), std::set<std::string>{kFirstScene});
    EXPECT_EQ(FirstRsf(space), Corners("1 1", "1 224", "208 224", "208 1"));
    EXPECT_TRUE(space.ScratchGone());
    space.ExpectNothingOutsideDst();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BrokenScenes,
    ::testing::Values(BrokenCase{"DateClimbsUp", Row("../x", "09:05:07", kCorners),
                                 "scene date is not a number: '../x'"},
                      BrokenCase{"DateIsAPath", Row("a/b", "09:05:07", kCorners),
                                 "scene date is not a number: 'a/b'"},
                      BrokenCase{"DateIsDots", Row("..", "09:05:07", kCorners),
                                 "scene date is not a number: '..'"},
                      BrokenCase{"DateIsAbsolute", Row("/tmp/x", "09:05:07", kCorners),
                                 "scene date is not a number: '/tmp/x'"},
                      BrokenCase{"TimeClimbsUp", Row("6 Jan 2001", "../../y", kCorners),
                                 "scene time is not a number: '../../y'"},
                      BrokenCase{"TimeIsAPath", Row("6 Jan 2001", "a/b", kCorners),
                                 "scene time is not a number: 'a/b'"},
                      BrokenCase{"CoordinateOutOfRange",
                                 Row("6 Jan 2001", "09:05:07", "1e999|2|3|4|5|6|7|8"),
                                 "number out of range: '1e999'"},
                      BrokenCase{"LastSceneShort", Row("6 Jan 2001", "09:05:07", "1|2|3|4|5"),
                                 "input past end of file: the last scene has 7 of its 10 fields"}),
    [](const auto& info) { return std::string(info.param.name); });

struct CleanCase {
    const char* name;
    const char* raw;  // from the 27th character on
    const char* cleaned;
};

void PrintTo(const CleanCase& c, std::ostream* out) {
    *out << c.raw;
}

class RowCleaning : public ::testing::TestWithParam<CleanCase> {};

TEST_P(RowCleaning, Cleans) {
    EXPECT_EQ(CleanSceneRow(std::string(26, '#') + GetParam().raw), GetParam().cleaned);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RowCleaning,
    ::testing::Values(
        CleanCase{"DateRunsTogether", "| 5 Jan 2001 |09:05:07.0|1.5", "  50101  090507 1.5"},
        CleanCase{"FirstYearShortened", "| 31 Dec 1999 |1", "  311299  1"},
        CleanCase{"LastYearShortened", "| 1 Mar 2008 |1", "  10308  1"},
        CleanCase{"LaterYearKept", "| 12 Jan 2009 |1", "  12012009  1"},
        CleanCase{"EarlierYearKept", "| 12 Jan 1998 |1", "  12011998  1"},
        // The year rule touches the date only, not a time or a coordinate.
        CleanCase{"TimeAndCoordinatesKeepYearLikeDigits",
                  "| 1 Feb 2001 |10:20:05|45.12003|7.1999|2000",
                  "  10201  102005 45.12003 7.1999 2000"},
        CleanCase{"LabelsQuotesCommasCodeAndTags",
                  "|E1SC|\"Lat, 52.5\", \"Lon; 104.25\"</XMP></BODY></HTML>", "   52.5  104.25"},
        CleanCase{"OnlyTheRowsHead", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RowCleaning, RowsOfTwentySixCharactersVanish) {
    EXPECT_EQ(CleanSceneRow(std::string(26, 'x')), "");
    EXPECT_EQ(CleanSceneRow("short"), "");
}

TEST(MeasureImage, LooksBesideTheTableAndKeepsSizesOnFailure) {
    ConversionJob job;
    job.SrcDir = "/scenes/";
    FakeProbe probe;
    probe.sizes["/scenes/a.jpg"] = {300, 200};
    MeasureImage(job, "a.jpg", probe);
    MeasureImage(job, "b.jpg", probe);
    EXPECT_EQ(probe.asked, (std::vector<std::string>{"/scenes/a.jpg", "/scenes/b.jpg"}));
    EXPECT_EQ(job.ImageWidthPx, 300);
    EXPECT_EQ(job.ImageHeightPx, 200);
}

}  // namespace
}  // namespace ketrova
