#include "app/reproject_tab.hpp"

#include "app/geodb_connection.hpp"
#include "reproject/presets.hpp"

namespace ketrova {

namespace {

constexpr int kShownInput = 0;      // "GK Zone 06"
constexpr int kSelectedOutput = 1;  // "Alb-Syb"

std::string EntryAt(const std::vector<std::string>& entries, int index) {
    if (index < 0 || index >= static_cast<int>(entries.size())) {
        return {};
    }
    return entries[static_cast<std::size_t>(index)];
}

}  // namespace

std::vector<std::string> InputSystemEntries() {
    return {kInputSystems.begin(), kInputSystems.end()};
}

std::vector<std::string> OutputSystemEntries() {
    std::vector<std::string> entries;
    for (const OutputSystemPreset& preset : kOutputSystems) {
        entries.emplace_back(preset.entry);
    }
    return entries;
}

void ReprojectClicked(ReprojectTabState& tab, bool ticked) {
    tab.frameEnabled = ticked;
    tab.inputEntries = InputSystemEntries();
    tab.inputIndex = kShownInput;
    tab.outputEntries = OutputSystemEntries();
    tab.outputIndex = kSelectedOutput;
}

GeocalcConnectOutcome GeocalcBrowsed(ConversionJob& job, ReprojectTabState& tab,
                                     std::optional<std::string_view> chosen,
                                     std::string_view defaultPath) {
    if (chosen) {
        tab.dialogFileName = std::string(*chosen);
    }
    tab.pathText = tab.dialogFileName;
    job.GeoCalcDbPath = tab.dialogFileName.empty() ? std::string(defaultPath) : tab.dialogFileName;

    GeocalcConnectOutcome outcome;
    outcome.reason = ConnectGeoCalcDatabase(job);
    outcome.opened = outcome.reason.empty();
    if (!outcome.opened) {
        outcome.message = kGeoDbOpenFailed;
        outcome.title = kGeoDbOpenFailedTitle;
        tab.pathText = kGeoDbErrorText;
    }
    return outcome;
}

void TakeReprojectOptions(const ReprojectTabState& tab, ConversionOptions& options) {
    options.InputSystem = EntryAt(tab.inputEntries, tab.inputIndex);
    options.OutputSystem = EntryAt(tab.outputEntries, tab.outputIndex);
}

}  // namespace ketrova
