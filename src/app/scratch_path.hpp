#pragma once

#include <string>
#include <string_view>

#include "core/conversion_job.hpp"

namespace ketrova {

// The scratch file is replaced and deleted by the conversions that use it:
// one that names the source or the destination would destroy it, and so
// would one that a batch lists as a source or names as an output.
bool ScratchEndangersAFile(const std::string& scratch, const std::string& source,
                           const std::string& destination, const ConversionJob& job, bool batch);
// Just before a conversion that writes a scratch file (a pair row without
// noScratch; the others never touch the temporary folder): the default one in
// the private temporary folder is resolved now, and that folder checked
// (ours, mode 0700, not a link), so what is wrong with it is said before the
// run begins. A scratch path given otherwise is kept. A ConversionError says
// why the folder cannot be used.
void PrepareScratchPath(ConversionJob& job);

// A scratch path the user named (`--scratch PATH`): it must not exist yet.
// It is created here exclusively, never through a link, so that the run
// replaces and deletes only a file of its own; what stands at the path is
// refused (ConversionError) and left untouched. When the run ends, the file
// is removed if it is still the empty one made here.
class ClaimedScratch {
  public:
    explicit ClaimedScratch(std::string path);
    ~ClaimedScratch();
    ClaimedScratch(const ClaimedScratch&) = delete;
    ClaimedScratch& operator=(const ClaimedScratch&) = delete;

  private:
    std::string path_;
    unsigned long long device_ = 0;
    unsigned long long inode_ = 0;
};

}  // namespace ketrova
