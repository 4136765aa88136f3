#include "system/proj_library.hpp"

#include <dlfcn.h>

namespace ketrova {

namespace {

struct Binding {
    ProjLibrary library;
    std::string failure;  // empty when bound
};

template <typename Function>
bool Bind(void* handle, const char* name, Function& function, std::string& failure) {
    function = reinterpret_cast<Function>(::dlsym(handle, name));
    if (function == nullptr && failure.empty()) {
        failure = std::string("cannot load PROJ: no ") + name + " in " + KETROVA_PROJ_LIBRARY;
    }
    return function != nullptr;
}

Binding Load() {
    Binding binding;
    void* handle = ::dlopen(KETROVA_PROJ_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = ::dlerror();
        binding.failure = std::string("cannot load PROJ: ") + (why != nullptr ? why : "unknown");
        return binding;
    }
    // Kept loaded for the life of the process: objects made by it may
    // outlive any one connection's bookkeeping.
    ProjLibrary& p = binding.library;
    std::string& f = binding.failure;
    Bind(handle, "proj_context_create", p.context_create, f);
    Bind(handle, "proj_context_destroy", p.context_destroy, f);
    Bind(handle, "proj_context_errno", p.context_errno, f);
    Bind(handle, "proj_context_errno_string", p.context_errno_string, f);
    Bind(handle, "proj_log_func", p.log_func, f);
    Bind(handle, "proj_create", p.create, f);
    Bind(handle, "proj_create_crs_to_crs_from_pj", p.create_crs_to_crs_from_pj, f);
    Bind(handle, "proj_normalize_for_visualization", p.normalize_for_visualization, f);
    Bind(handle, "proj_is_crs", p.is_crs, f);
    Bind(handle, "proj_destroy", p.destroy, f);
    Bind(handle, "proj_trans", p.trans, f);
    Bind(handle, "proj_errno", p.errno_of, f);
    Bind(handle, "proj_errno_reset", p.errno_reset, f);
    return binding;
}

}  // namespace

const ProjLibrary* Proj(std::string* reason) {
    static const Binding binding = Load();
    if (!binding.failure.empty()) {
        if (reason != nullptr) {
            *reason = binding.failure;
        }
        return nullptr;
    }
    return &binding.library;
}

}  // namespace ketrova
