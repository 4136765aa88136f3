#pragma once

#include <string>

namespace ketrova {

// The scratch file of one batch worker beside the run's own (its path +
// "." + the worker's number), so that workers never share one. It is
// created here exclusively, never through a link, and removed when the
// batch ends. What already stands at the path is refused with a
// ConversionError, unless `replaceLeftover` says the folder is the user's
// private temporary folder, where a file by that name can only be one a
// killed batch left.
class WorkerScratch {
  public:
    WorkerScratch(std::string path, bool replaceLeftover);
    ~WorkerScratch();
    WorkerScratch(const WorkerScratch&) = delete;
    WorkerScratch& operator=(const WorkerScratch&) = delete;

    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace ketrova
