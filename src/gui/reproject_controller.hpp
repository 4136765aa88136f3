#pragma once

#include <QString>
#include <functional>

#include "app/reproject_tab.hpp"
#include "core/conversion_job.hpp"
#include "gui/services.hpp"

namespace ketrova {

class ReprojectTab;

// The Reproject tab's handlers: each turns what the user did into a call
// on the tab's state in app/ and then shows the state in the tab's
// controls. The systems typed in that served are kept in the settings
// store between sessions.
class ReprojectController {
  public:
    // `message` shows a message box titled as the window is.
    ReprojectController(ConversionJob& job, ReprojectTabState& state,
                        const WindowServices& services, ReprojectTab& tab,
                        std::function<void(const QString&)> message);

    void Switch(bool on);  // chkReproject
    // A system typed into cmbInSys or (output) cmbOutSys, when entered.
    void ChooseSystem(bool output);
    void BrowseGeocalc();  // cmdBrowseGeocalc
    // A new source: the input list offers the system it states, and the
    // source is read in it unless another is chosen.
    void SourceChosen();

  private:
    // The controls show the state as it stands.
    void ShowState();

    ConversionJob& job_;
    ReprojectTabState& state_;
    WindowServices services_;
    ReprojectTab& tab_;
    std::function<void(const QString&)> message_;
};

}  // namespace ketrova
