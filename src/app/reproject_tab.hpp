#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/conversion_job.hpp"
#include "core/conversion_options.hpp"

namespace ketrova {

// The Reproject tab's texts, as the window shows them.
inline constexpr std::string_view kGeocalcPathInitialText = "Path to geocalc.dat";
inline constexpr std::string_view kGeocalcPathToolTip =
    "Seek for geocalc.dat needed to reproject TICs";
// cdlGeocalc offers only files named geocalc.dat. The filter is
// description and pattern pairs, each ended by "|", like the source
// dialog's.
inline constexpr std::string_view kGeocalcFilter =
    "Geographic Transformer geocalc.dat |geocalc.dat|";
inline constexpr std::string_view kGeoDbOpenFailed =
    "GeoCalc failed to open the Geodetic Database, check the path.";
inline constexpr std::string_view kGeoDbOpenFailedTitle = "Geodetic Database Connection";
inline constexpr std::string_view kGeoDbErrorText = "Error opening geocalc.dat";

// The database a cancelled dialog connects to is a setting in the per-user
// store (application "Ketrova"), read when the dialog closes; its default
// is DefaultGeoCalcDbPath().
inline constexpr std::string_view kGeoDbSettingSection = "Reproject";
inline constexpr std::string_view kGeoDbSettingKey = "Geodetic Database";

// What the tab's controls hold. The window shows it after every call.
struct ReprojectTabState {
    bool frameEnabled = false;                      // frmReproject
    std::vector<std::string> inputEntries;          // cmbInSys
    int inputIndex = -1;                            // cmbInSys, -1: nothing shown
    std::vector<std::string> outputEntries;         // cmbOutSys
    int outputIndex = -1;                           // cmbOutSys, -1: no selection
    std::string pathText{kGeocalcPathInitialText};  // txtGeocalcPath
    // cdlGeocalc's file name: the dialog keeps it between shows and opens
    // with it preset, so a cancel after a choice reconnects to that file.
    std::string dialogFileName;
    // Systems typed into the lists that served, the latest first; the lists
    // offer them after the presets. Kept in the settings store.
    std::vector<std::string> recentInputs;
    std::vector<std::string> recentOutputs;
    // The name of the system the source states, "" when it states none:
    // then the input list opens with an entry for it (kSourceCrsEntry and
    // the name), which reads the source in its own system.
    std::string sourceCrs;
};

inline constexpr std::string_view kSourceCrsEntry = "The source's own: ";

// How many typed systems each list remembers.
inline constexpr std::size_t kRecentSystems = 8;
inline constexpr std::string_view kRecentInputsKey = "Recent Input Systems";
inline constexpr std::string_view kRecentOutputsKey = "Recent Output Systems";

// The preset systems as the two lists show them: the Gauss-Krüger zones
// and the Albers systems.
std::vector<std::string> InputSystemEntries();
std::vector<std::string> OutputSystemEntries();

// chkReproject's Click, on ticking and unticking alike: the frame follows
// the box; both lists are filled anew, each entry once (the source's own
// system where it states one, the presets, then the recent systems), the
// first entry ("GK Zone 06" for a source that states no system) shown and
// "Alb-Syb" selected.
void ReprojectClicked(ReprojectTabState& tab, bool ticked);

// A system picked or typed into a list (the output list when `output`),
// checked at once: a preset, or anything PROJ takes for a system
// ("EPSG:28412", a PROJ string, WKT, "@FILE"). When it serves it becomes
// the list's choice and the first of its recent systems, and "" is
// returned; otherwise why not, and the list keeps its choice.
std::string SystemChosen(ReprojectTabState& tab, bool output, std::string_view text);

// A new source: the system it states (its name, or "") heads the input
// list and is chosen, or leaves it.
void SourceCrsChosen(ReprojectTabState& tab, std::string name);

// The recent systems as the settings store keeps them, one a line.
std::string JoinRecentSystems(const std::vector<std::string>& systems);
std::vector<std::string> SplitRecentSystems(std::string_view stored);

struct GeocalcConnectOutcome {
    bool opened = false;
    // When the database did not open: the message box to show (OK only),
    // kGeoDbOpenFailed titled kGeoDbOpenFailedTitle, before the path box
    // shows kGeoDbErrorText; and why, with file and line, for a detail.
    std::string message;
    std::string title;
    std::string reason;
};

// cmdBrowseGeocalc's Click after cdlGeocalc closed: `chosen` is the file
// picked, or nullopt when the dialog was cancelled. The path box shows the
// dialog's file name; an empty one connects to `defaultPath` (the setting)
// and the box stays empty. Connects anew through the GeoCalc layer.
GeocalcConnectOutcome GeocalcBrowsed(ConversionJob& job, ReprojectTabState& tab,
                                     std::optional<std::string_view> chosen,
                                     std::string_view defaultPath);

// The two systems of the options as the lists stand: cmbInSys's shown
// entry and cmbOutSys's selected entry, "" for none.
void TakeReprojectOptions(const ReprojectTabState& tab, ConversionOptions& options);

}  // namespace ketrova
