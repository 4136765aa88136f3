#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>

#include "app/install_layout.hpp"
#include "cli/convert_command.hpp"
#include "reproject/presets.hpp"

namespace {

constexpr const char* kConversions =
    R"(Source types, by the last three letters of SOURCE's name in any case ("lcf" in
small letters is GLCF), and what each becomes, by DESTINATION's extension in
small letters:
  TIC   .rsf (any case)     RSF control points
        .tic                reprojected TIC: --in-sys, --out-sys, --geodb     batch
  RSF   .tic                TIC control points (a point labelled "2" is dropped)
        .poly               outline through the points: --pairs-only          batch
  GGT   .tic                every grid node: --invert
        .rsf                a sample of the nodes: --grid-size (1 to 10)
        .poly               outline of the grid                               batch
  TAB   .tfw, .bpw          world file: --pixel-size                          batch
        .rsf, .tic          control points                                    batch
  LND   any name            one DATE_TIME.rsf per scene: --scene-type         batch
  MET   .rsf                the four corners as control points                batch
        .poly               footprint outline: --l1b                          batch
  L1G   .rsf (any case)     the four corners as control points
        .poly (any case)    footprint outline in latitude and longitude
        any name            a .bqw, .hdr and .prj per band: --no-prj
        (Landsat metadata of any generation: *.L1G, and *_MTL.txt or *_MTL.xml
        in any case whose content is Landsat metadata)
  GLCF  any name            a .bqw world file and a .hdr header per band
LND, L1G and GLCF write into DESTINATION's folder and name their files after
the scenes. With --batch, a pair marked batch converts every file of SOURCE's
folder whose name ends in its type into DESTINATION's folder (or --batch-dir),
each named after its source with DESTINATION's extension.

Files: the scratch file $TMPDIR/ketrova-UID/ketrova.temp (or --scratch) and a
.lock beside it; the window's settings in ~/.config/Ketrova/Ketrova.conf.

Exit status: 0 done, 1 the conversion stopped at an error (FILE:LINE: reason),
2 usage error or refusal, 3 no conversion exists for the pair.
See ketrova(1).)";

// The window is its own program; `ketrova gui` starts the one beside us.
int StartWindow(char** argv) {
    std::string program = ketrova::WindowProgramPath();
    ::execv(program.c_str(), argv);
    std::cerr << "ketrova: cannot start " << program << ": " << std::strerror(errno) << '\n';
    return ketrova::kExitRefused;
}

std::vector<std::string> Names(auto const& list, auto name) {
    std::vector<std::string> names;
    for (auto const& entry : list) {
        names.emplace_back(name(entry));
    }
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Ketrova converts the files that tie images to maps.", "ketrova"};
    app.set_version_flag("--version", "ketrova " KETROVA_VERSION);
    app.require_subcommand(1);
    app.footer(kConversions);

    ketrova::ConvertRequest request;
    ketrova::ConversionOptions& options = request.options;
    CLI::App* convert = app.add_subcommand(
        "convert", "Convert SOURCE into DESTINATION; the two names' extensions choose how");
    convert->add_option("SOURCE", request.source, "The file to read")->required();
    convert->add_option("DESTINATION", request.destination, "The file to write")->required();
    convert
        ->add_option("--pixel-size", options.PixelSizeText,
                     "TAB to TFW or BPW: the pixel size, written as typed (window: PixSize box)")
        ->capture_default_str();
    convert
        ->add_option("--grid-size", options.GridSizeText,
                     "GGT to RSF: 1 to 10, for N+1 bands of N samples (window: Grid size)")
        ->capture_default_str();
    convert->add_flag("--invert", options.Invert,
                      "GGT to TIC: turn the image rows over (window: Invert)");
    convert->add_flag(
        "--pairs-only", options.PairsOnly,
        "RSF to POLY: only RSF files with an image beside them (window: Use only for pairs)");
    convert
        ->add_option(
            "--scene-type", options.SceneTypeText,
            "LND to RSF: the scenes' corner pixels, Aster or Landsat (window: scene type list)")
        ->capture_default_str();
    convert->add_flag("--l1b", options.L1b,
                      "MET to POLY: move the corners as for an L1B scene (window: L1B)");
    convert
        ->add_option(
            "--in-sys", options.InputSystem,
            "TIC to TIC: the source's Gauss-Krüger zone (window: Reproject tab, left list)")
        ->capture_default_str()
        ->check(CLI::IsMember(Names(ketrova::kInputSystems, [](auto e) { return e; })));
    convert
        ->add_option(
            "--out-sys", options.OutputSystem,
            "TIC to TIC: the destination's Albers system (window: Reproject tab, right list)")
        ->capture_default_str()
        ->check(CLI::IsMember(Names(ketrova::kOutputSystems, [](auto e) { return e.entry; })));
    convert->add_option("--geodb", request.geodbPath,
                        "TIC to TIC: the geodetic database (window: Reproject tab, ...; default: "
                        "the geocalc.dat installed with ketrova)");
    convert->add_flag(
        "--batch", options.Batch,
        "Convert every matching file of SOURCE's folder (window: Turn Batch mode on)");
    convert
        ->add_option("--batch-dir", request.batchDir,
                     "The batch's destination folder; implies --batch (window: Batch tab, ...)")
        ->check(CLI::ExistingDirectory);
    convert->add_flag("--no-prj", options.NoPrj,
                      "L1G to band files: no .prj coordinate system beside each band "
                      "(window: none)");
    convert->add_option("--scratch", request.scratchPath,
                        "The scratch file; give each parallel run its own (window: none)");

    app.add_subcommand("gui", "Open the window");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "ketrova: " << e.what() << "\nRun 'ketrova --help' for more information.\n";
        return ketrova::kExitRefused;
    }

    if (app.got_subcommand("gui")) {
        return StartWindow(argv);
    }
    return ketrova::RunConvert(std::move(request), std::cerr);
}
