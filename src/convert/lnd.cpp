#include "convert/lnd.hpp"

#include <unistd.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/conversion_error.hpp"
#include "formats/control_points.hpp"
#include "formats/point_tables.hpp"
#include "system/file_probe.hpp"
#include "system/folder_making.hpp"
#include "system/scratch_file.hpp"
#include "text/text_case.hpp"
#include "text/text_edit.hpp"
#include "text/text_reader.hpp"
#include "text/text_writer.hpp"

namespace ketrova {

namespace {

constexpr std::string_view kHeadingEnd = "-----";
constexpr std::size_t kIgnoredColumns = 26;
constexpr std::size_t kSceneFields = 10;
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct CornerPixel {
    std::int64_t row = 0;
    std::int64_t column = 0;
};

// NW, NE, SE, SW.
using CornerPixels = std::array<CornerPixel, 4>;
constexpr std::array<std::string_view, 4> kCornerNames = {"NW", "NE", "SE", "SW"};
constexpr CornerPixels kAsterCorners = {{{1, 1}, {1, 224}, {208, 224}, {208, 1}}};
// Not symmetric on purpose: these are the values users' files carry.
constexpr CornerPixels kLandsatCorners = {{{0, 15}, {0, 812}, {749, 813}, {749, 14}}};

using Scene = LndScene;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Only the four digits after a month name are the scene's year. A blind
// replacement of "2005 " would also shorten a time of 10:20:05 or a
// coordinate ending in 2005, and corrupt them.
void ShortenSceneYear(std::string& text) {
    for (std::size_t at = 0; at + 9 <= text.size(); ++at) {
        bool monthFirst = false;
        for (std::string_view month : kMonths) {
            monthFirst = monthFirst || text.compare(at, 3, month) == 0;
        }
        if (!monthFirst || text[at + 3] != ' ' || text[at + 8] != ' ') {
            continue;
        }
        std::string_view year(text.data() + at + 4, 4);
        bool digits = IsDigit(year[0]) && IsDigit(year[1]) && IsDigit(year[2]) && IsDigit(year[3]);
        if (digits && year >= "1999" && year <= "2008") {
            text.erase(at + 4, 2);
        }
    }
}

bool IsBlankText(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

CornerPixels CornersOfKind(std::string_view sceneType) {
    return EqualsIgnoringCase(sceneType, "ASTER") ? kAsterCorners : kLandsatCorners;
}

void SkipHeadings(TextReader& table) {
    std::string line;
    std::int64_t lastLine = 0;
    for (std::int64_t number = table.Line(); table.ReadLine(line); number = table.Line()) {
        if (line.find(kHeadingEnd) != std::string::npos) {
            return;
        }
        lastLine = number;
    }
    table.Fail(lastLine, "input past end of file: no line of \"-----\" ends the headings");
}

// The cleaned rows go to the scratch file, one line each. Returns the
// source line of each scratch line, so errors can name the table's line.
std::vector<std::int64_t> WriteCleanRows(TextReader& table, TextWriter& scratch) {
    std::vector<std::int64_t> sourceLines;
    std::string line;
    for (std::int64_t number = table.Line(); table.ReadLine(line); number = table.Line()) {
        std::string cleaned = CleanSceneRow(line);
        // A line of blanks holds no field; kept, it would read as a zero
        // field and shift every later scene.
        if (!IsBlankText(cleaned)) {
            scratch.PutLine(cleaned);
            sourceLines.push_back(number);
        }
    }
    scratch.Close();
    return sourceLines;
}

class SceneReader {
  public:
    SceneReader(const ConversionJob& job, std::vector<std::int64_t> sourceLines)
        : scratch_(job.TempFilePath), table_(job.SrcPath), sourceLines_(std::move(sourceLines)) {}

    bool Next(Scene& scene) {
        if (scratch_.AtEnd()) {
            return false;
        }
        ReportAgainstSource(
            scratch_.Path(), table_, [this](std::int64_t line) { return SourceLine(line); },
            [&] {
                fieldsRead_ = 0;
                scene.date = NameNumber("scene date");
                scene.time = NameNumber("scene time");
                for (double& coordinate : scene.coordinates) {
                    CheckNotAtEnd();
                    coordinate = scratch_.ReadNumber();
                    ++fieldsRead_;
                }
            });
        return true;
    }

  private:
    std::int64_t SourceLine(std::int64_t scratchLine) const {
        if (scratchLine < 1 || scratchLine > static_cast<std::int64_t>(sourceLines_.size())) {
            return 0;
        }
        return sourceLines_[static_cast<std::size_t>(scratchLine - 1)];
    }

    // The scratch file has no blank lines, so its end is the next byte's.
    void CheckNotAtEnd() {
        if (scratch_.AtEnd()) {
            throw ConversionError(table_, sourceLines_.empty() ? 0 : sourceLines_.back(),
                                  "input past end of file: the last scene has " +
                                      std::to_string(fieldsRead_) + " of its " +
                                      std::to_string(kSceneFields) + " fields");
        }
    }

    // The date and time become a file name, so they must be numbers: a
    // name of digits cannot climb out of the destination folder.
    std::string NameNumber(const char* what) {
        CheckNotAtEnd();
        std::int64_t line = scratch_.Line();
        AnyField field = scratch_.ReadAny();
        if (!field.isNumber) {
            std::string word = field.text.substr(0, field.text.find_first_of(" \t"));
            throw ConversionError(table_, SourceLine(line),
                                  std::string(what) + " is not a number: " + QuoteForMessage(word));
        }
        ++fieldsRead_;
        return field.text;
    }

    TextReader scratch_;
    std::string table_;
    std::vector<std::int64_t> sourceLines_;
    std::size_t fieldsRead_ = 0;
};

void PadSceneName(Scene& scene) {
    if (scene.date.size() == 5) {
        scene.date.insert(0, 1, '0');
    }
    if (scene.time.size() < 6) {
        scene.time.insert(0, 6 - scene.time.size(), '0');
    }
}

void WriteSceneRsf(const std::string& path, const Scene& scene, const CornerPixels& corners) {
    std::vector<ControlPoint> points;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        points.push_back({.label = std::string(kCornerNames[i]),
                          .column = static_cast<double>(corners[i].column),
                          .row = static_cast<double>(corners[i].row),
                          .mapX = scene.coordinates[2 * i + 1],
                          .mapY = scene.coordinates[2 * i]});
    }
    TextWriter rsf(path);
    WriteRsfRegistration(rsf, points, RsfLabels::Own, "0.0");
    rsf.Close();
}

// A measured picture moves three corners; NW stays where the kind put it.
void TakeImageSize(const ConversionJob& job, CornerPixels& corners) {
    if (job.ImageWidthPx <= 0 || job.ImageHeightPx <= 0) {
        return;  // no picture was ever read: the kind's corners are better than zeros
    }
    corners[1] = {1, job.ImageWidthPx};
    corners[2] = {job.ImageHeightPx, job.ImageWidthPx};
    corners[3] = {job.ImageHeightPx, 1};
}

}  // namespace

std::string CleanSceneRow(std::string_view row) {
    if (row.size() <= kIgnoredColumns) {
        return {};
    }
    std::string text(row.substr(kIgnoredColumns));
    ReplaceAll(text, ".0|", " ");
    ReplaceAll(text, "|", " ");
    ReplaceAll(text, ":", "");
    ReplaceAll(text, "Lat,", "");
    ReplaceAll(text, "Lon;", "");
    ReplaceAll(text, "\"", "");
    ReplaceAll(text, ",", "");
    ShortenSceneYear(text);
    ReplaceAll(text, "E1SC", "");
    ReplaceAll(text, "</XMP></BODY></HTML>", "");
    static constexpr std::array<std::string_view, 12> kMonthPatterns = {
        " Jan ", " Feb ", " Mar ", " Apr ", " May ", " Jun ",
        " Jul ", " Aug ", " Sep ", " Oct ", " Nov ", " Dec "};
    static constexpr std::array<std::string_view, 12> kMonthNumbers = {
        "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"};
    for (std::size_t i = 0; i < kMonthPatterns.size(); ++i) {
        ReplaceAll(text, kMonthPatterns[i], kMonthNumbers[i]);
    }
    return text;
}

void MeasureImage(ConversionJob& job, const std::string& imageName, ImageSizeProbe& probe) {
    if (std::optional<PixelSize> size = probe.Measure(job.SrcDir + imageName)) {
        job.ImageWidthPx = size->width;
        job.ImageHeightPx = size->height;
    }
}

namespace {

// The table's rows, cleaned into the scratch file, as scenes.
SceneReader OpenScenes(const ConversionJob& job, ScratchFile& removal) {
    auto table = std::make_unique<TextReader>(job.SrcPath);
    auto scratch = std::make_unique<TextWriter>(job.TempFilePath, TextWriter::Mode::Scratch);
    removal.MarkCreated();
    SkipHeadings(*table);
    std::vector<std::int64_t> sourceLines = WriteCleanRows(*table, *scratch);
    scratch.reset();
    table.reset();
    return SceneReader(job, std::move(sourceLines));
}

}  // namespace

std::vector<LndScene> ReadLndScenes(const ConversionJob& job) {
    // Removed on every way out: it holds a copy of the table.
    ScratchFile removal(job.TempFilePath);
    SceneReader scenes = OpenScenes(job, removal);
    std::vector<LndScene> all;
    Scene scene;
    while (scenes.Next(scene)) {
        PadSceneName(scene);
        all.push_back(scene);
    }
    return all;
}

void ConvertLndToRsf(ConversionJob& job, const ConversionOptions& options, ImageSizeProbe& probe) {
    RefuseDeviceForFolderWriter(job.DstPath);
    CornerPixels corners = CornersOfKind(options.SceneTypeText);
    auto table = std::make_unique<TextReader>(job.SrcPath);
    // Removed on every way out: it holds a copy of the table.
    ScratchFile removal(job.TempFilePath);
    auto scratch = std::make_unique<TextWriter>(job.TempFilePath, TextWriter::Mode::Scratch);
    removal.MarkCreated();
    SkipHeadings(*table);
    std::vector<std::int64_t> sourceLines = WriteCleanRows(*table, *scratch);
    scratch.reset();
    table.reset();

    SceneReader scenes(job, std::move(sourceLines));
    // The scenes are written into a folder, which may be new.
    MakeFolders(job.DstDir);
    Scene scene;
    while (scenes.Next(scene)) {
        PadSceneName(scene);
        std::string name = scene.date + "_" + scene.time;
        // Cameras and copies from other systems write .JPG as often as .jpg.
        if (std::optional<std::string> image = FindInAnyCase(job.SrcDir + name + ".", "jpg")) {
            MeasureImage(job, image->substr(job.SrcDir.size()), probe);
            TakeImageSize(job, corners);
        }
        WriteSceneRsf(job.DstDir + name + ".rsf", scene, corners);
    }
}

void ConvertLndToRsf(ConversionJob& job, const ConversionOptions& options) {
    JpegHeaderProbe probe;
    ConvertLndToRsf(job, options, probe);
}

}  // namespace ketrova
