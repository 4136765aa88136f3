#pragma once

#include <turbojpeg.h>

#include <string>

namespace ketrova {

// The libjpeg-turbo functions that the browse-image probe calls, bound on
// first use: only scene tables measure pictures, and every other run (and
// `--version`) starts without loading the library.
struct JpegLibrary {
    decltype(&tjInitDecompress) InitDecompress = nullptr;
    decltype(&tjDecompressHeader3) DecompressHeader3 = nullptr;
    decltype(&tjDestroy) Destroy = nullptr;
};

// Null when libjpeg-turbo cannot be loaded; `reason` then says why.
const JpegLibrary* Jpeg(std::string* reason = nullptr);

}  // namespace ketrova
