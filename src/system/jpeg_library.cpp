/*
 * Loads libjpeg-turbo when Jpeg() is first called and answers every later call from the stored
 * result, so a failed load is reported again, not retried.
 */
#include "system/jpeg_library.hpp"

#include "system/shared_library.hpp"

namespace ketrova {

namespace {

LibraryBinding<JpegLibrary> Load() {
    // The TurboJPEG interface has kept soname .0 since it first shipped.
    static SharedLibrary handle("libturbojpeg.so.0", "libjpeg-turbo");
    LibraryBinding<JpegLibrary> binding;
    JpegLibrary& j = binding.table;
    handle.Bind("tjInitDecompress", j.InitDecompress);
    handle.Bind("tjDecompressHeader3", j.DecompressHeader3);
    handle.Bind("tjDestroy", j.Destroy);
    // Copied after the last Bind, since a missing function is recorded only while binding.
    binding.failure = handle.Failure();
    return binding;
}

}  // namespace

const JpegLibrary* Jpeg(std::string* reason) {
    static const LibraryBinding<JpegLibrary> binding = Load();
    return binding.Get(reason);
}

}  // namespace ketrova
