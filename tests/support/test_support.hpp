#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ketrova::test {

// A fresh folder for one test, removed with everything in it afterwards.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The full name of a file in the folder, as a string.
    std::string File(std::string_view name) const { return (path_ / name).string(); }
    // Writes a file in the folder, bytes as given, and returns its name.
    std::string Write(std::string_view name, std::string_view bytes) const;

  private:
    std::filesystem::path path_;
};

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, std::string_view bytes);

// A fixture of tests/data: tests read nothing outside the repository.
std::string TestData(std::string_view relative);

// Lines joined with CR LF after each, the way every output line ends.
std::string CrLf(std::initializer_list<std::string_view> lines);

}  // namespace ketrova::test
