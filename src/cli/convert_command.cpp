#include "cli/convert_command.hpp"

#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string_view>

#include "app/dispatch.hpp"
#include "app/geodb_connection.hpp"
#include "app/install_layout.hpp"
#include "app/operating_system.hpp"
#include "app/reproject_tab.hpp"
#include "app/selection.hpp"
#include "core/conversion_error.hpp"
#include "core/conversion_job.hpp"
#include "system/file_probe.hpp"
#include "text/numbers.hpp"
#include "text/text_case.hpp"

namespace ketrova {

namespace {

constexpr std::string_view kSourceTypes = "TIC, RSF, GGT, LND, TAB, MET, L1G, GLCF";

// What the dialogs report as the file title: the last path component.
std::string_view FileTitle(std::string_view fullName) {
    std::size_t slash = fullName.find_last_of('/');
    return slash == std::string_view::npos ? fullName : fullName.substr(slash + 1);
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

// The destination codes a source type can become, as the table reads.
std::string DestinationsOf(std::string_view srcType) {
    std::string list;
    auto add = [&list](std::string_view code) {
        if (!code.empty()) {
            list += list.empty() ? "" : ", ";
            list += code;
        }
    };
    for (const DispatchRow& row : DispatchTable()) {
        if (EqualsIgnoringCase(row.source, srcType)) {
            add(row.test == DestinationTest::Any ? "any name" : row.code);
            add(row.otherCode);
        }
    }
    return list;
}

void ExplainNoConversion(const ConversionJob& job, std::ostream& errors) {
    errors << "ketrova: no conversion from a '" << job.SrcType << "' source to a '" << job.DstExt
           << "' destination: ";
    if (FindDispatchRow(job.SrcType, Lower(job.DstExt)) != nullptr) {
        errors << "this extension is compared in small letters; name the destination '"
               << job.DstBase << '.' << Lower(job.DstExt) << "'\n";
    } else {
        errors << "a " << job.SrcType << " source can become: " << DestinationsOf(job.SrcType)
               << '\n';
    }
}

std::filesystem::path Normal(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::absolute(path.empty() ? "." : path, ignored).lexically_normal();
}

// The scratch file is replaced and deleted by the conversions that use it:
// one that names the source or the destination would destroy it, and so
// would one that a batch lists as a source or names as an output.
bool ScratchEndangersAFile(const std::string& scratch, const ConvertRequest& request,
                           const ConversionJob& job) {
    for (const std::string& path : {request.source, request.destination}) {
        if (SameFile(scratch, path) || Normal(scratch) == Normal(path)) {
            return true;
        }
    }
    if (!request.options.Batch) {
        return false;
    }
    std::filesystem::path folder = Normal(scratch).parent_path();
    std::string name = Normal(scratch).filename().string();
    auto endsWith = [&name](std::string_view end) {
        return name.size() >= end.size() &&
               EqualsIgnoringCase(std::string_view(name).substr(name.size() - end.size()), end);
    };
    // Folders end with "/": their normal form's parent is the folder.
    return (folder == Normal(job.SrcDir).parent_path() && endsWith(job.SrcType)) ||
           (folder == Normal(job.DstDir).parent_path() && endsWith(job.DstExt));
}

// Batch progress for a person watching: one line, rewritten in place.
void ShowProgressOnTerminal(ConversionJob& job, std::ostream& errors) {
    if (::isatty(STDERR_FILENO) == 0) {
        return;
    }
    job.PrgBatch.shown = [&errors](float value, std::int64_t done, std::int64_t count,
                                   const std::string& file) {
        errors << "\r\x1b[Kketrova: " << PlainNumberSingle(value) << "% " << done << '/' << count
               << ' ' << file << (done == count ? "\n" : "") << std::flush;
    };
}

// The window connects when the database is chosen on the Reproject tab; the
// command line does it before Begin, for the pair that reprojects.
bool NeedsGeodeticDatabase(const ConversionJob& job) {
    const DispatchRow* row = FindDispatchRow(job.SrcType, job.DstExt);
    return row != nullptr && row->needsGeodeticDatabase;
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
            errors << "ketrova: '" << job.SrcType << "' is not a source type (" << kSourceTypes
                   << ")\n";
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
        errors << "ketrova: warning: " << message << '\n';
    };
    if (!request.scratchPath.empty() && ScratchEndangersAFile(request.scratchPath, request, job)) {
        errors << "ketrova: --scratch " << request.scratchPath
               << ": the scratch file must be neither the source nor the destination, nor in a "
                  "batch's folders\n";
        return kExitRefused;
    }
    if (request.options.Batch) {
        ShowProgressOnTerminal(job, errors);
    }
    if (NeedsGeodeticDatabase(job) && !ConnectDatabase(job, errors)) {
        return kExitConversionError;
    }

    try {
        job.TempFilePath =
            !request.scratchPath.empty() ? request.scratchPath : DefaultScratchPath();
        DispatchResult result = DispatchConversion(job, request.options);
        switch (result.outcome) {
            case DispatchOutcome::Ran:
                return kExitDone;
            case DispatchOutcome::NoDestination:
                errors << "ketrova: " << kChooseAnything << '\n'
                       << "ketrova: the destination name must end in the extension of its type\n";
                return kExitRefused;
            case DispatchOutcome::WrongPixelSize:
                errors << "ketrova: " << kWrongPixelSize << '\n';
                return kExitRefused;
            case DispatchOutcome::WrongGridSize:
                errors << "ketrova: " << kWrongGridSize << '\n'
                       << "ketrova: give the grid size with --grid-size\n";
                return kExitRefused;
            case DispatchOutcome::NoConversion:
                ExplainNoConversion(job, errors);
                return kExitNoConversion;
            case DispatchOutcome::NotAvailable:
                errors << "ketrova: "
                       << (request.options.Batch ? result.row->batchOnName
                                                 : result.row->batchOffName)
                       << " is not available in this version\n";
                return kExitNoConversion;
        }
    } catch (const ConversionError& error) {
        errors << "ketrova: " << error.what() << '\n';
        return kExitConversionError;
    }
    return kExitDone;
}

}  // namespace ketrova
