/*
 * Opens a library and looks up its functions, keeping the first failure as text instead of
 * throwing, so callers can bind a whole table and check once.
 */
#include "system/shared_library.hpp"

#include <dlfcn.h>

namespace ketrova {

SharedLibrary::SharedLibrary(const char* file, const char* what) : file_(file), what_(what) {
    // RTLD_NOW resolves the library's undefined functions here, so a missing one fails the load
    // and not a later call.
    handle_ = ::dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* why = ::dlerror();
        failure_ = "cannot load " + what_ + ": " + (why != nullptr ? why : "unknown");
    }
}

void* SharedLibrary::Symbol(const char* name) {
    if (handle_ == nullptr) {
        return nullptr;
    }
    void* symbol = ::dlsym(handle_, name);
    if (symbol == nullptr && failure_.empty()) {
        failure_ = "cannot load " + what_ + ": no " + name + " in " + file_;
    }
    return symbol;
}

}  // namespace ketrova
