#include "cli/convert_command.hpp"

#include <unistd.h>

#include <exception>
#include <optional>
#include <ostream>
#include <string_view>

#include "app/batch_progress.hpp"
#include "app/dispatch.hpp"
#include "app/geodb_connection.hpp"
#include "app/install_layout.hpp"
#include "app/operating_system.hpp"
#include "app/pair_help.hpp"
#include "app/reproject_tab.hpp"
#include "app/scratch_path.hpp"
#include "app/selection.hpp"
#include "core/conversion_error.hpp"
#include "core/conversion_job.hpp"

namespace ketrova {

namespace {

// What the dialogs report as the file title: the last path component.
std::string_view FileTitle(std::string_view fullName) {
    std::size_t slash = fullName.find_last_of('/');
    return slash == std::string_view::npos ? fullName : fullName.substr(slash + 1);
}

// Batch progress for a person watching: one line, rewritten in place.
void ShowProgressOnTerminal(ConversionJob& job, std::ostream& errors) {
    if (::isatty(STDERR_FILENO) == 0) {
        return;
    }
    job.BatchFailed = [&errors](const ConversionError& error) {
        errors << "\r\x1b[Kketrova: " << error.what() << '\n' << std::flush;
    };
    job.PrgBatch.shown = [&errors](float value, std::int64_t done, std::int64_t count,
                                   const std::string& file) {
        errors << "\r\x1b[Kketrova: " << ProgressText(value, done, count, EscapeForMessage(file))
               << (done == count ? "\n" : "") << std::flush;
    };
}

// The window connects when the database is chosen on the Reproject tab; the
// command line does it before Begin, for the pair that reprojects.
bool NeedsGeodeticDatabase(const ConversionJob& job) {
    const PairRow* row = FindPair(job.SrcType, job.DstExt);
    return row != nullptr && (row->options & kSystemsOption) != 0;
}

bool ConnectDatabase(ConversionJob& job, std::ostream& errors) {
    if (job.GeoCalcDbPath.empty()) {
        job.GeoCalcDbPath = DefaultGeoCalcDbPath();
    }
    std::string reason = ConnectGeoCalcDatabase(job);
    if (reason.empty()) {
        return true;
    }
    errors << "ketrova: " << kGeoDbOpenFailed << '\n' << "ketrova: " << reason << '\n';
    return false;
}

}  // namespace

int RunConvert(ConvertRequest request, std::ostream& errors) {
    ConversionJob job;
    SourceDerivation source = DeriveSourceFields(job, request.source, FileTitle(request.source));
    if (job.DstFilter.empty()) {
        errors << "ketrova: " << kChooseSourceFirst << '\n';
        if (source.complete) {
            errors << "ketrova: '" << EscapeForMessage(job.SrcType) << "' is not a source type ("
                   << SourceTypeList() << ")\n";
        } else {
            errors << "ketrova: the source name is too short to carry a type\n";
        }
        return kExitRefused;
    }
    DeriveDestinationFields(job, request.destination, FileTitle(request.destination));

    if (!request.batchDir.empty()) {
        job.DstDir = request.batchDir;
        if (job.DstDir.back() != '/') {
            job.DstDir += '/';
        }
        request.options.Batch = true;
    }
    job.GeoCalcDbPath = request.geodbPath;
    job.Warned = [&errors](const std::string& message) {
        errors << "ketrova: warning: " << EscapeForMessage(message) << '\n';
    };
    // Asked for, so shown as it is; on stderr like every other report, so
    // that stdout stays empty for scripts.
    job.Reported = [&errors](const std::string& text) { errors << text; };
    if (!request.scratchPath.empty() &&
        ScratchEndangersAFile(request.scratchPath, request.source, request.destination, job,
                              request.options.Batch)) {
        errors << "ketrova: --scratch " << QuoteNameForMessage(request.scratchPath)
               << ": the scratch file must be neither the source nor the destination, nor in a "
                  "batch's folders\n";
        return kExitRefused;
    }
    if (request.options.Batch) {
        job.BatchFailed = [&errors](const ConversionError& error) {
            errors << "ketrova: " << error.what() << '\n';
        };
        ShowProgressOnTerminal(job, errors);
    }
    if (NeedsGeodeticDatabase(job) && !ConnectDatabase(job, errors)) {
        return kExitConversionError;
    }

    std::optional<ClaimedScratch> claimed;
    if (!request.scratchPath.empty()) {
        try {
            claimed.emplace(request.scratchPath);
        } catch (const ConversionError& error) {
            errors << "ketrova: --scratch " << error.what() << '\n';
            return kExitRefused;
        }
    }
    try {
        // Empty: the default is resolved only for a conversion that needs it.
        job.TempFilePath = request.scratchPath;
        DispatchResult result = DispatchConversion(job, request.options);
        switch (result.outcome) {
            case DispatchOutcome::Ran:
                if (result.batch) {
                    errors << "ketrova: " << BatchSummaryText(*result.batch) << std::flush;
                    return result.batch->failed.empty() ? kExitDone : kExitConversionError;
                }
                return kExitDone;
            case DispatchOutcome::NoDestination:
                errors << "ketrova: " << kChooseAnything << '\n'
                       << "ketrova: the destination name must end in the extension of its type\n";
                return kExitRefused;
            case DispatchOutcome::WrongPixelSize:
                errors << "ketrova: " << kWrongPixelSize << '\n'
                       << "ketrova: give the pixel size, a positive number, with --pixel-size\n";
                return kExitRefused;
            case DispatchOutcome::Refused:
                errors << "ketrova: " << EscapeForMessage(result.reason) << '\n';
                return kExitRefused;
            case DispatchOutcome::SameFile:
                errors << "ketrova: " << QuoteNameForMessage(job.DstPath) << ": "
                       << kDestinationIsSource << '\n';
                return kExitRefused;
            case DispatchOutcome::WrongGridSize:
                errors << "ketrova: " << kWrongGridSize << '\n'
                       << "ketrova: give the grid size with --grid-size\n";
                return kExitRefused;
            case DispatchOutcome::NoConversion:
                errors << "ketrova: "
                       << EscapeForMessage(NoConversionReason(job.SrcType, job.DstExt, job.DstBase))
                       << '\n';
                return kExitNoConversion;
        }
    } catch (const ConversionError& error) {
        errors << "ketrova: " << error.what() << '\n';
        return kExitConversionError;
    } catch (const std::exception& error) {
        // Every failure ends the run with its reason, never an abort.
        errors << "ketrova: " << EscapeForMessage(error.what()) << '\n';
        return kExitConversionError;
    } catch (...) {
        errors << "ketrova: the run failed for an unknown reason\n";
        return kExitConversionError;
    }
    return kExitDone;
}

}  // namespace ketrova
