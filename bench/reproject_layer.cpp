// The reprojection's arithmetic beside PROJ's own batch path, with no file
// reading or writing in either: reads the records of a TIC (rounded to
// integers as the conversion reads them), then times ReprojectPairs on every
// record (six objects read and released, two pairs converted, through the
// GeoCalc layer) and proj_trans_generic on the same points with the same
// two definitions. IN-SYS and OUT-SYS are the systems as ketrova's options
// name them (default the presets "GK Zone 12" and "Alb-Syb"; EPSG codes and
// PROJ strings too). Prints "LAYER-SECONDS GENERIC-SECONDS POINTS".
#include <proj.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/geodb_connection.hpp"
#include "core/conversion_error.hpp"
#include "reproject/geocalc.hpp"
#include "reproject/tic_tic.hpp"

namespace {

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 && argc != 7) {
        std::fprintf(stderr,
                     "usage: reproject_layer TIC GEOCALC.DAT SOURCE-DEF TARGET-DEF "
                     "[IN-SYS OUT-SYS]\n");
        return 2;
    }
    std::FILE* tic = std::fopen(argv[1], "r");
    if (tic == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::vector<double> x;
    std::vector<double> y;
    double v[4];
    while (std::fscanf(tic, "%lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3]) == 4) {
        x.insert(x.end(), {std::nearbyint(v[0]), std::nearbyint(v[2])});
        y.insert(y.end(), {std::nearbyint(v[1]), std::nearbyint(v[3])});
    }
    std::fclose(tic);

    ketrova::ConversionJob job;
    ketrova::ConversionOptions options;
    options.InputSystem = argc == 7 ? argv[5] : "GK Zone 12";
    options.OutputSystem = argc == 7 ? argv[6] : "Alb-Syb";
    job.GeoCalcDbPath = argv[2];
    std::string reason = ketrova::ConnectGeoCalcDatabase(job);
    if (!reason.empty()) {
        std::fprintf(stderr, "reproject_layer: %s\n", reason.c_str());
        return 1;
    }
    double check = 0;
    auto start = std::chrono::steady_clock::now();
    try {
        for (std::size_t i = 0; i + 1 < x.size(); i += 2) {
            job.ReprojSrcX1 = x[i];
            job.ReprojSrcY1 = y[i];
            job.ReprojSrcX2 = x[i + 1];
            job.ReprojSrcY2 = y[i + 1];
            ketrova::ReprojectPairs(job, options);
            check += job.ReprojDstX1 + job.ReprojDstY2;
        }
    } catch (const ketrova::ConversionError& error) {
        std::fprintf(stderr, "reproject_layer: %s\n", error.what());
        return 1;
    }
    double layer = Seconds(start);

    PJ_CONTEXT* context = proj_context_create();
    PJ* raw = proj_create_crs_to_crs(context, argv[3], argv[4], nullptr);
    PJ* operation = raw != nullptr ? proj_normalize_for_visualization(context, raw) : nullptr;
    if (operation == nullptr) {
        std::fprintf(stderr, "reproject_layer: no transformation\n");
        return 1;
    }
    start = std::chrono::steady_clock::now();
    proj_trans_generic(operation, PJ_FWD, x.data(), sizeof(double), x.size(), y.data(),
                       sizeof(double), y.size(), nullptr, 0, 0, nullptr, 0, 0);
    double generic = Seconds(start);
    for (std::size_t i = 0; i < x.size(); i += 2) {
        check -= x[i] + y[i + 1];
    }
    std::printf("%.6f %.6f %zu\n", layer, generic, x.size());
    if (std::fabs(check) > 1e-3 * static_cast<double>(x.size())) {
        std::fprintf(stderr, "reproject_layer: the two paths disagree (%g)\n", check);
        return 1;
    }
    proj_destroy(operation);
    proj_destroy(raw);
    proj_context_destroy(context);
    ketrova::GeoCalc_ObjectRelease(job.GeoCalcDb);
    return 0;
}
