#pragma once

#include <string>

namespace ketrova {

// Held for a whole run beside the scratch file (its path + ".lock"): two
// runs that share one scratch path take turns instead of overwriting each
// other's scratch file. Best effort: where no lock file can be made, the
// run goes on unlocked, and its scratch file fails to open there anyway.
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
