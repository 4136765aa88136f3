#pragma once

#include <optional>
#include <string>

#include "app/dispatch.hpp"
#include "core/conversion_error.hpp"
#include "core/conversion_job.hpp"
#include "core/conversion_options.hpp"

namespace ketrova {

// What Begin is asked to do: the two files as the dialogs report them, the
// options, and what the command line's flags or the window's tabs add.
struct ConvertRequest {
    std::string source;
    std::string destination;
    ConversionOptions options;
    // The geodetic database for a pair that reprojects, when none is
    // connected yet; "" the installed default.
    std::string geodbPath;
    std::string batchDir;     // "" the destination's folder
    std::string scratchPath;  // "" the private temporary folder's, when a pair needs one
};

// Why a request was not dispatched.
enum class RequestRefusal {
    None,
    NotASourceType,      // the source's name gives no type (kChooseSourceFirst)
    SourceNameTooShort,  // the name is too short to carry a type (kChooseSourceFirst)
    ScratchEndangers,    // --scratch names the source, the destination or a batch's file
    ScratchTaken,        // the scratch path holds something: `reason`
    DatabaseFailed,      // the geodetic database did not open: `reason`
    ProjUnavailable,     // PROJ, which every reprojection needs, cannot be loaded: `reason`
};

// How a request ended. Exactly one of: a refusal before the dispatcher, a
// dispatch result (which may itself be a refusal of the dispatcher's), or
// the error that stopped the run.
struct ConvertOutcome {
    RequestRefusal refusal = RequestRefusal::None;
    std::string reason;
    std::optional<DispatchResult> dispatch;
    std::optional<ConversionError> error;
    std::string failure;  // what stopped the run when it was no ConversionError

    // The run finished (a batch: whether or not each file converted).
    bool Ran() const {
        return dispatch && dispatch->outcome == DispatchOutcome::Ran && !error && failure.empty();
    }
};

// The whole of Begin for the command line: SOURCE and DESTINATION chosen as
// the dialogs would choose them, then RunChosenRequest.
ConvertOutcome RunConvertRequest(ConversionJob& job, ConvertRequest request);

// Begin once the job's fields are what the dialogs made them (the window,
// whose dialogs have run): the batch folder, the scratch file claimed, a
// database connected for a pair that reprojects and has none, the
// dispatcher. Nothing escapes it: every failure is in the outcome.
ConvertOutcome RunChosenRequest(ConversionJob& job, ConvertRequest request);

}  // namespace ketrova
