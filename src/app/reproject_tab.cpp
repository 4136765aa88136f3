#include "app/reproject_tab.hpp"

#include <algorithm>

#include "app/geodb_connection.hpp"
#include "reproject/crs_search.hpp"
#include "reproject/crs_text.hpp"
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

std::vector<std::string> WithRecent(std::vector<std::string> entries,
                                    const std::vector<std::string>& recent) {
    for (const std::string& system : recent) {
        if (std::find(entries.begin(), entries.end(), system) == entries.end()) {
            entries.push_back(system);
        }
    }
    return entries;
}

int IndexOf(const std::vector<std::string>& entries, std::string_view text) {
    auto found = std::find(entries.begin(), entries.end(), text);
    return found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
}

std::vector<std::string> InputEntriesOf(const ReprojectTabState& tab);

}  // namespace

std::vector<std::string> InputSystemEntries() {
    return {kInputSystems.begin(), kInputSystems.end()};
}

std::vector<std::string> OutputSystemEntries() {
    std::vector<std::string> entries;
    entries.reserve(kOutputSystems.size());
    for (const OutputSystemPreset& preset : kOutputSystems) {
        entries.emplace_back(preset.entry);
    }
    return entries;
}

namespace {

std::vector<std::string> InputEntriesOf(const ReprojectTabState& tab) {
    std::vector<std::string> entries;
    if (!tab.sourceCrs.empty()) {
        entries.push_back(std::string(kSourceCrsEntry) + tab.sourceCrs);
    }
    for (std::string& entry : WithRecent(InputSystemEntries(), tab.recentInputs)) {
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace

void SourceCrsChosen(ReprojectTabState& tab, std::string name) {
    tab.sourceCrs = std::move(name);
    if (!tab.inputEntries.empty()) {
        tab.inputEntries = InputEntriesOf(tab);
        tab.inputIndex = kShownInput;
    }
}

void ReprojectClicked(ReprojectTabState& tab, bool ticked) {
    tab.frameEnabled = ticked;
    tab.inputEntries = InputEntriesOf(tab);
    tab.inputIndex = kShownInput;
    tab.outputEntries = WithRecent(OutputSystemEntries(), tab.recentOutputs);
    tab.outputIndex = kSelectedOutput;
}

std::string SystemChosen(ReprojectTabState& tab, bool output, std::string_view text) {
    std::string system(text);
    if (!IsPresetCrs(system)) {
        if (std::string problem = CrsTextProblem(system); !problem.empty()) {
            return problem;
        }
        std::vector<std::string>& recent = output ? tab.recentOutputs : tab.recentInputs;
        recent.erase(std::remove(recent.begin(), recent.end(), system), recent.end());
        recent.insert(recent.begin(), system);
        if (recent.size() > kRecentSystems) {
            recent.resize(kRecentSystems);
        }
    }
    std::vector<std::string>& entries = output ? tab.outputEntries : tab.inputEntries;
    entries = output ? WithRecent(OutputSystemEntries(), tab.recentOutputs) : InputEntriesOf(tab);
    (output ? tab.outputIndex : tab.inputIndex) = IndexOf(entries, system);
    return {};
}

std::string JoinRecentSystems(const std::vector<std::string>& systems) {
    std::string stored;
    for (const std::string& system : systems) {
        stored += stored.empty() ? "" : "\n";
        stored += system;
    }
    return stored;
}

std::vector<std::string> SplitRecentSystems(std::string_view stored) {
    std::vector<std::string> systems;
    while (!stored.empty() && systems.size() < kRecentSystems) {
        std::size_t end = stored.find('\n');
        std::string_view line = stored.substr(0, end);
        if (!line.empty()) {
            systems.emplace_back(line);
        }
        stored = end == std::string_view::npos ? std::string_view() : stored.substr(end + 1);
    }
    return systems;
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
    if (!tab.sourceCrs.empty() && tab.inputIndex == kShownInput) {
        options.InputSystemGiven = false;  // the run reads the source's own system
    } else {
        options.InputSystem = EntryAt(tab.inputEntries, tab.inputIndex);
        options.InputSystemGiven = true;
    }
    options.OutputSystem = EntryAt(tab.outputEntries, tab.outputIndex);
}

}  // namespace ketrova
