#include "app/dispatch.hpp"

#include <array>

#include "app/operating_system.hpp"
#include "batch/drivers.hpp"
#include "convert/ggt.hpp"
#include "convert/glcf.hpp"
#include "convert/l1g.hpp"
#include "convert/lnd.hpp"
#include "convert/met.hpp"
#include "convert/rsf_poly.hpp"
#include "convert/tab.hpp"
#include "convert/tic_rsf.hpp"
#include "core/conversion_error.hpp"
#include "reproject/tic_tic.hpp"
#include "system/file_probe.hpp"
#include "system/scratch_lock.hpp"
#include "text/numbers.hpp"
#include "text/text_case.hpp"

namespace ketrova {

namespace {

using enum DestinationTest;

constexpr std::array<DispatchRow, 17> kDispatchTable = {{
    {"TIC", IgnoringCase, "rsf", "", ConvertTicToRsf, ConvertTicToRsf, "ConvertTicToRsf",
     "ConvertTicToRsf"},
    {"RSF", Exactly, "tic", "", ConvertRsfToTic, ConvertRsfToTic, "ConvertRsfToTic",
     "ConvertRsfToTic"},
    {"RSF", Exactly, "poly", "", ConvertRsfToPoly, BatchRsfToPoly, "ConvertRsfToPoly",
     "BatchRsfToPoly"},
    {"TIC", Exactly, "tic", "", ConvertTicToTic, BatchTicToTic, "ConvertTicToTic", "BatchTicToTic",
     true},
    {"LND", Any, "", "", ConvertLndToRsf, BatchLndToRsf, "ConvertLndToRsf", "BatchLndToRsf"},
    {"GGT", Exactly, "tic", "", ConvertGgtToTic, ConvertGgtToTic, "ConvertGgtToTic",
     "ConvertGgtToTic"},
    {"GGT", Exactly, "rsf", "", ConvertGgtToRsf, ConvertGgtToRsf, "ConvertGgtToRsf",
     "ConvertGgtToRsf", false, true},
    {"GGT", Exactly, "poly", "", ConvertGgtToPoly, BatchGgtToPoly, "ConvertGgtToPoly",
     "BatchGgtToPoly"},
    {"TAB", Exactly, "bpw", "tfw", ConvertTabToWorld, BatchTabToWorld, "ConvertTabToWorld",
     "BatchTabToWorld"},
    {"TAB", Exactly, "rsf", "", ConvertTabToRsf, BatchTabToRsf, "ConvertTabToRsf", "BatchTabToRsf"},
    {"TAB", Exactly, "tic", "", ConvertTabToTic, BatchTabToTic, "ConvertTabToTic", "BatchTabToTic"},
    {"MET", Exactly, "rsf", "", ConvertMetToRsf, BatchMetToRsf, "ConvertMetToRsf", "BatchMetToRsf"},
    {"MET", Exactly, "poly", "", ConvertMetToPoly, BatchMetToPoly, "ConvertMetToPoly",
     "BatchMetToPoly"},
    {"L1G", IgnoringCase, "rsf", "", ConvertL1gToRsf, ConvertL1gToRsf, "ConvertL1gToRsf",
     "ConvertL1gToRsf"},
    {"L1G", IgnoringCase, "poly", "", ConvertL1gToPoly, ConvertL1gToPoly, "ConvertL1gToPoly",
     "ConvertL1gToPoly"},
    {"L1G", Any, "", "", ConvertL1gToBqw, ConvertL1gToBqw, "ConvertL1gToBqw", "ConvertL1gToBqw"},
    {"GLCF", Any, "", "", ConvertGlcfToBqw, ConvertGlcfToBqw, "ConvertGlcfToBqw",
     "ConvertGlcfToBqw"},
}};

bool DestinationHolds(const DispatchRow& row, std::string_view dstExt) {
    switch (row.test) {
        case IgnoringCase:
            return EqualsIgnoringCase(row.code, dstExt);
        case Exactly:
            return dstExt == row.code || (!row.otherCode.empty() && dstExt == row.otherCode);
        case Any:
            return true;
    }
    return false;
}

}  // namespace

std::span<const DispatchRow> DispatchTable() {
    return kDispatchTable;
}

const DispatchRow* FindDispatchRow(std::string_view srcType, std::string_view dstExt) {
    for (const DispatchRow& row : kDispatchTable) {
        if (EqualsIgnoringCase(row.source, srcType) && DestinationHolds(row, dstExt)) {
            return &row;
        }
    }
    return nullptr;
}

DispatchResult DispatchConversion(ConversionJob& job, const ConversionOptions& options) {
    if (job.DstExt.empty()) {
        return {DispatchOutcome::NoDestination};
    }
    if (EqualsIgnoringCase(job.SrcType, "TAB") && LeadingNumber(options.PixelSizeText) == 0 &&
        !EqualsIgnoringCase(job.DstExt, "RSF") && !EqualsIgnoringCase(job.DstExt, "TIC")) {
        return {DispatchOutcome::WrongPixelSize};
    }
    const DispatchRow* row = FindDispatchRow(job.SrcType, job.DstExt);
    if (row == nullptr) {
        return {DispatchOutcome::NoConversion};
    }
    // A grid size of one band would never end its sampling; refused before
    // any file is touched, like a wrong pixel size.
    if (row->needsGridSize && !GridSizeAccepted(options.GridSizeText)) {
        return {DispatchOutcome::WrongGridSize, row};
    }
    Conversion conversion = options.Batch ? row->batchOn : row->batchOff;
    if (conversion == nullptr) {
        return {DispatchOutcome::NotAvailable, row};
    }
    // Opening the destination would empty the source before it is read.
    if (row->test != Any && !options.Batch && SameFile(job.SrcPath, job.DstPath)) {
        throw ConversionError(job.DstPath, 0,
                              "the destination is the source itself; choose another name");
    }
    ScratchLock lock(job.TempFilePath);
    conversion(job, options);
    return {DispatchOutcome::Ran, row};
}

}  // namespace ketrova
