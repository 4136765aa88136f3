#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "core/conversion_job.hpp"
#include "gui/conversion_run.hpp"

namespace ketrova {

// What the window says when a run has ended: the status line says what
// happened; a refusal or an error also has its message box, which the
// status line only repeats.
class RunEndView {
  public:
    RunEndView(std::function<void(const QString&)> status,
               std::function<void(const QString&)> message);

    // `warnings` are those the run gave; the job is as the run left it.
    void Show(const RunEnd& end, const ConversionJob& job,
              const std::vector<std::string>& warnings) const;

  private:
    void Refuse(const QString& text) const;

    std::function<void(const QString&)> status_;
    std::function<void(const QString&)> message_;
};

}  // namespace ketrova
