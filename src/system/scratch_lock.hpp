#pragma once

#include <string>

namespace ketrova {

// Held for a whole run beside the scratch file (its path + ".lock"): two
// runs that share one scratch path take turns instead of overwriting each
// other's scratch file. No lock, no run: a lock file that cannot be made
// or locked is a ConversionError naming it, never a run unlocked.
class ScratchLock {
  public:
    explicit ScratchLock(const std::string& scratchPath);
    ~ScratchLock();
    ScratchLock(const ScratchLock&) = delete;
    ScratchLock& operator=(const ScratchLock&) = delete;

  private:
    int fd_ = -1;
};

}  // namespace ketrova
