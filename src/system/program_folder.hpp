#pragma once

#include <string>

namespace ketrova {

// The folder of the running program, ending with "/"; "" when the system
// does not tell.
std::string ExecutableFolder();

}  // namespace ketrova
