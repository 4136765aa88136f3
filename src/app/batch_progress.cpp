#include "app/batch_progress.hpp"

#include "core/conversion_error.hpp"
#include "text/numbers.hpp"

namespace ketrova {

std::string ProgressText(float value, std::int64_t done, std::int64_t count,
                         const std::string& file) {
    return PlainNumberSingle(value) + "% " + std::to_string(done) + '/' + std::to_string(count) +
           ' ' + file;
}

std::string BatchSummaryText(const BatchSummary& summary, std::string_view stoppedBy) {
    std::string text = std::to_string(summary.converted) + " converted, " +
                       std::to_string(summary.failed.size()) + " failed";
    if (summary.cancelled) {
        text += ", " + std::to_string(summary.notRun) + " left by ";
        text += stoppedBy;
    }
    text += '\n';
    for (const std::string& name : summary.failed) {
        text += QuoteNameForMessage(name) + '\n';
    }
    for (const std::string& folder : summary.skipped) {
        text += "not walked: " + QuoteNameForMessage(folder) +
                ", the destination folder in the source tree; its files are not converted\n";
    }
    return text;
}

}  // namespace ketrova
