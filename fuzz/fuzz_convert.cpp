// One source type's conversions end to end on arbitrary bytes: the bytes
// become the source file in a private folder and every destination of the
// type is converted, to its end or to its ConversionError.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/dispatch.hpp"
#include "app/geodb_connection.hpp"
#include "app/selection.hpp"
#include "core/conversion_error.hpp"
#include "core/conversion_job.hpp"
#include "fuzz_support.hpp"
#include "reproject/presets.hpp"

#ifndef KETROVA_FUZZ_SOURCE
#error "KETROVA_FUZZ_SOURCE names the source file, e.g. \"in.tic\""
#endif
#ifndef KETROVA_FUZZ_DESTINATIONS
#error "KETROVA_FUZZ_DESTINATIONS lists destination names, e.g. \"out.rsf\", \"out.tic\""
#endif

namespace {

constexpr std::string_view kDestinations[] = {KETROVA_FUZZ_DESTINATIONS};

// Reprojection needs an open geodetic database; one connection serves
// every input, as one serves every run of the window.
std::int32_t GeodeticDatabase() {
#ifdef KETROVA_FUZZ_GEODB
    static ketrova::ConversionJob connection;
    static const bool opened = [] {
        connection.GeoCalcDbPath = KETROVA_FUZZ_GEODB;
        return ketrova::ConnectGeoCalcDatabase(connection).empty();
    }();
    return opened ? connection.GeoCalcDb : 0;
#else
    return 0;
#endif
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string folder = ketrova::fuzz::PrivateFolder();
    static const std::string output = [] {
        std::string path = folder + "out/";
        std::filesystem::create_directory(path);
        return path;
    }();
    const std::string source = folder + KETROVA_FUZZ_SOURCE;
    ketrova::fuzz::WriteFile(source, std::string_view(reinterpret_cast<const char*>(data), size));

    for (std::string_view destination : kDestinations) {
        ketrova::ConversionJob job;
        ketrova::ConversionOptions options;
        options.PixelSizeText = "35";
        options.GridSizeText = "4";
        options.Invert = size > 0 && (data[0] & 1) != 0;
        options.L1b = size > 0 && (data[0] & 2) != 0;
        options.SceneTypeText = size > 0 && (data[0] & 4) != 0 ? "Landsat" : "Aster";
        if (size > 1) {
            options.InputSystem = ketrova::kInputSystems[data[1] % ketrova::kInputSystems.size()];
            options.OutputSystem =
                ketrova::kOutputSystems[data[1] % ketrova::kOutputSystems.size()].entry;
        }
        job.GeoCalcDb = GeodeticDatabase();
        ketrova::DeriveSourceFields(job, source, KETROVA_FUZZ_SOURCE);
        std::string full = output + std::string(destination);
        ketrova::DeriveDestinationFields(job, full, destination);
        job.TempFilePath = folder + "ketrova.temp";
        try {
            ketrova::DispatchConversion(job, options);
        } catch (const ketrova::ConversionError&) {
            // Bad input is reported, never a crash.
        }
        ketrova::fuzz::ClearFolder(output);
    }
    return 0;
}
