#pragma once

#include <string>

namespace ketrova {

// The scratch file of one conversion, removed when the conversion ends,
// also when it stops at an error, once the conversion has created it.
class ScratchFile {
  public:
    explicit ScratchFile(std::string path) : path_(std::move(path)) {}
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& Path() const { return path_; }
    void MarkCreated() { created_ = true; }

  private:
    std::string path_;
    bool created_ = false;
};

}  // namespace ketrova
