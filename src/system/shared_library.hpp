#pragma once

#include <string>

namespace ketrova {

// A library opened with dlopen on first use and kept loaded for the life of
// the process: objects made through it may outlive any one caller. The
// libraries of the field bring dozens of others with them; loading them at
// start-up would cost every conversion that never uses them.
class SharedLibrary {
  public:
    // `file` is the soname; `what` names the library in messages ("PROJ").
    SharedLibrary(const char* file, const char* what);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Empty when the library and every symbol bound so far were found.
    const std::string& Failure() const { return failure_; }

    template <typename Function>
    void Bind(const char* name, Function& function) {
        function = reinterpret_cast<Function>(Symbol(name));
    }

  private:
    void* Symbol(const char* name);

    void* handle_ = nullptr;
    std::string file_;
    std::string what_;
    std::string failure_;
};

// A table of a library's functions, bound once for the process.
template <class Table>
struct LibraryBinding {
    Table table;
    std::string failure;  // empty when every function was bound

    // Null when something was missing; `reason` then says what.
    const Table* Get(std::string* reason) const {
        if (failure.empty()) {
            return &table;
        }
        if (reason != nullptr) {
            *reason = failure;
        }
        return nullptr;
    }
};

}  // namespace ketrova
