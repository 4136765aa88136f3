#pragma once

#include "app/reproject_tab.hpp"
#include "core/conversion_options.hpp"

namespace ketrova {

class BatchTab;
class ReprojectTab;
class SingleTab;

// The option controls of the three tabs as they stand, taken when Begin is
// pressed (and so once per batch); the systems come from the Reproject
// tab's state.
ConversionOptions SnapshotControls(const SingleTab& single, const BatchTab& batch,
                                   const ReprojectTab& reproject,
                                   const ReprojectTabState& reprojectState);

}  // namespace ketrova
