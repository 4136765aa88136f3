#include "app/dispatch.hpp"

#include "app/scratch_path.hpp"
#include "convert/ggt.hpp"
#include "formats/world_file.hpp"
#include "system/file_probe.hpp"
#include "system/scratch_lock.hpp"

namespace ketrova {

DispatchResult DispatchConversion(ConversionJob& job, const ConversionOptions& options) {
    if (job.DstExt.empty()) {
        return {DispatchOutcome::NoDestination};
    }
    // The pair comes first: a pair that no row serves is never refused for
    // an option it would not read.
    const PairRow* row = FindPair(job.SrcType, job.DstExt);
    if (row == nullptr) {
        return {DispatchOutcome::NoConversion};
    }
    if ((row->options & kPixelSizeOption) != 0 && !PixelSizeAccepted(options.PixelSizeText)) {
        return {DispatchOutcome::WrongPixelSize, row};
    }
    // A grid size of one band would never end its sampling.
    if ((row->options & kGridSizeOption) != 0 && !GridSizeAccepted(options.GridSizeText)) {
        return {DispatchOutcome::WrongGridSize, row};
    }
    if (row->refusal != nullptr) {
        if (std::string reason = row->refusal(job, options); !reason.empty()) {
            return {DispatchOutcome::Refused, row, std::move(reason)};
        }
    }
    // Opening the destination would empty the source before it is read.
    if (row->test != DestinationTest::Any && !options.Batch && SameFile(job.SrcPath, job.DstPath)) {
        return {DispatchOutcome::SameFile, row};
    }
    if (!row->noScratch) {
        PrepareScratchPath(job);
    }
    ScratchLock lock(row->noScratch ? std::string() : job.TempFilePath);
    std::optional<BatchSummary> batch = RunPair(*row, job, options);
    return {DispatchOutcome::Ran, row, {}, std::move(batch)};
}

}  // namespace ketrova
