#include "convert/world_fit.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/conversion_error.hpp"

namespace ketrova {
namespace {

// A 3 by 3 grid of points on X = 1000 + 10 * column, Y = 2000 - 10 * row,
// 100 pixels apart, labelled Pt 1 to Pt 9 row by row; `moveCentre` pixels
// added to the centre point's map X.
std::vector<ControlPoint> Grid(double moveCentre = 0) {
    std::vector<ControlPoint> points;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            double c = column * 100.0;
            double r = row * 100.0;
            points.push_back(
                {"Pt " + std::to_string(points.size() + 1), c, r, 1000 + 10 * c, 2000 - 10 * r});
        }
    }
    points[4].mapX += 10 * moveCentre;
    return points;
}

struct RefusedCase {
    const char* what;
    std::vector<ControlPoint> points;
    const char* message;
};

void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.what;
}

class FitRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(FitRefused, SaysWhyAgainstTheFile) {
    const RefusedCase& c = GetParam();
    try {
        FitPoints(c.points, "in.tab", 12);
        ADD_FAILURE() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.File(), "in.tab");
        EXPECT_EQ(error.Line(), 12);
        EXPECT_NE(error.Description().find(c.message), std::string::npos) << error.Description();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Points, FitRefused,
    ::testing::Values(RefusedCase{"none", {}, "at least three control points; the file has 0"},
                      RefusedCase{"two",
                                  {{"a", 0, 0, 10, 20}, {"b", 5, 5, 15, 15}},
                                  "at least three control points; the file has 2"},
                      RefusedCase{"three on one line",
                                  {{"a", 0, 0, 10, 20}, {"b", 5, 5, 15, 15}, {"c", 10, 10, 20, 10}},
                                  "lie on one line"},
                      RefusedCase{"all on one pixel",
                                  {{"a", 3, 3, 10, 20}, {"b", 3, 3, 15, 15}, {"c", 3, 3, 20, 10}},
                                  "lie on one line"}));

TEST(FitPoints, GivesTheTermsOfARotatedGridAndNoResidual) {
    // X = 1000 + 2 * column + 0.5 * row, Y = 5000 + 0.25 * column - 3 * row.
    std::vector<ControlPoint> points = {
        {"1", 0, 0, 1000, 5000}, {"2", 100, 0, 1200, 5025}, {"3", 0, 50, 1025, 4850}};
    PointFit fit = FitPoints(points, "in.rsf", 4);
    const double expected[6] = {1000, 2, 0.5, 5000, 0.25, -3};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(fit.transform[i], expected[i], 1e-9) << "term " << i;
    }
    ASSERT_EQ(fit.residuals.size(), 3u);
    for (double residual : fit.residuals) {
        EXPECT_LT(residual, 1e-9);
    }
    EXPECT_LT(fit.rms, 1e-9);
}

// Degrees across 180: fitted once continuous, the image placed across the
// meridian; points that fit as given (a rectangle read either way) stay
// as they are.
TEST(FitPoints, UnwrapsLongitudesAcrossTheAntimeridian) {
    std::vector<ControlPoint> across;
    for (int row = 0; row <= 2; ++row) {
        for (int column = 0; column <= 2; ++column) {
            double longitude = 175 + 5 * column;
            across.push_back({"", 50.0 * column, 50.0 * row,
                              longitude > 180 ? longitude - 360 : longitude, 10 - 5.0 * row});
        }
    }
    PointFit fit = FitPoints(across, "in.rsf", 0);
    EXPECT_NEAR(fit.transform[0], 175, 1e-9);
    EXPECT_NEAR(fit.transform[1], 0.1, 1e-12);
    EXPECT_NEAR(fit.rms, 0, 1e-9);

    const std::vector<ControlPoint> rectangle = {{"a", 0, 0, -170, 10},
                                                 {"b", 100, 0, 170, 10},
                                                 {"c", 100, 100, 170, 0},
                                                 {"d", 0, 100, -170, 0}};
    fit = FitPoints(rectangle, "in.rsf", 0);
    EXPECT_NEAR(fit.transform[0], -170, 1e-9);
    EXPECT_NEAR(fit.transform[1], 3.4, 1e-12);
}

TEST(ReportFit, WarnsOfThePointMovedAndShowsTheFitWhenAsked) {
    std::vector<ControlPoint> points = Grid(5);
    PointFit fit = FitPoints(points, "in.tab", 20);
    // Moved 5 pixels, the centre keeps 8/9 of it; each other point takes
    // 1/9 of it the other way, well under a pixel.
    EXPECT_NEAR(fit.residuals[4], 5.0 * 8 / 9, 1e-6);
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i != 4) {
            EXPECT_NEAR(fit.residuals[i], 5.0 / 9, 1e-6) << points[i].label;
        }
    }
    ConversionJob job;
    job.SrcPath = "in.tab";
    std::vector<std::string> warnings;
    std::string shown;
    job.Warned = [&warnings](const std::string& message) { warnings.push_back(message); };
    job.Reported = [&shown](const std::string& text) { shown += text; };
    ConversionOptions options;
    ReportFit(job, options, points, fit);
    ASSERT_EQ(warnings.size(), 1u);
    // GDAL's arithmetic leaves the last digits open.
    EXPECT_TRUE(warnings[0].starts_with("in.tab: control point \"Pt 5\" is 4.444444444444"))
        << warnings[0];
    EXPECT_TRUE(warnings[0].ends_with(" pixels off the fit")) << warnings[0];
    EXPECT_EQ(shown, "");

    options.ShowTransformation = true;
    ReportFit(job, options, Grid(), FitPoints(Grid(), "in.tab", 20));
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_NE(shown.find("  X = 1000 + 10 * column + 0 * row\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("  Y = 2000 + 0 * column + -10 * row\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("  \"Pt 9\" 0\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("RMS 0 pixels\n"), std::string::npos) << shown;
}

}  // namespace
}  // namespace ketrova
