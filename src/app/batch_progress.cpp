#include "app/batch_progress.hpp"

#include "text/numbers.hpp"

namespace ketrova {

std::string ProgressText(float value, std::int64_t done, std::int64_t count,
                         const std::string& file) {
    return PlainNumberSingle(value) + "% " + std::to_string(done) + '/' + std::to_string(count) +
           ' ' + file;
}

}  // namespace ketrova
