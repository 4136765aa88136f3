#include "app/dispatch.hpp"

#include "convert/ggt.hpp"
#include "core/conversion_error.hpp"
#include "system/file_probe.hpp"
#include "system/scratch_lock.hpp"
#include "text/numbers.hpp"
#include "text/text_case.hpp"

namespace ketrova {

DispatchResult DispatchConversion(ConversionJob& job, const ConversionOptions& options) {
    if (job.DstExt.empty()) {
        return {DispatchOutcome::NoDestination};
    }
    if (EqualsIgnoringCase(job.SrcType, "TAB") && LeadingNumber(options.PixelSizeText) == 0 &&
        !EqualsIgnoringCase(job.DstExt, "RSF") && !EqualsIgnoringCase(job.DstExt, "TIC")) {
        return {DispatchOutcome::WrongPixelSize};
    }
    const PairRow* row = FindPair(job.SrcType, job.DstExt);
    if (row == nullptr) {
        return {DispatchOutcome::NoConversion};
    }
    // A grid size of one band would never end its sampling; refused before
    // any file is touched, like a wrong pixel size.
    if ((row->options & kGridSizeOption) != 0 && !GridSizeAccepted(options.GridSizeText)) {
        return {DispatchOutcome::WrongGridSize, row};
    }
    // Opening the destination would empty the source before it is read.
    if (row->test != DestinationTest::Any && !options.Batch && SameFile(job.SrcPath, job.DstPath)) {
        throw ConversionError(job.DstPath, 0,
                              "the destination is the source itself; choose another name");
    }
    ScratchLock lock(job.TempFilePath);
    RunPair(*row, job, options);
    return {DispatchOutcome::Ran, row};
}

}  // namespace ketrova
