/*
 * Deletes the scratch file on destruction, but only after MarkCreated; until then, whatever stands
 * at the path is left alone.
 */
#include "system/scratch_file.hpp"

#include <cstdio>

namespace ketrova {

ScratchFile::~ScratchFile() {
    if (created_) {
        std::remove(path_.c_str());
    }
}

}  // namespace ketrova
