#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ketrova {

// One parameter of a Landsat metadata file: its value without quotes or
// surrounding blanks, the line it stands on, and the group it stands in
// (the innermost GROUP, or the enclosing element of the XML form).
struct LandsatValue {
    std::string key;
    std::string text;
    std::int64_t line = 0;
    std::string group;
};

// Every parameter of a Landsat metadata file by name, in either form the
// archives publish: the ODL text (NAME = VALUE lines inside GROUP = ...
// L1_METADATA_FILE or LANDSAT_METADATA_FILE) or Collection 2's XML (root
// LANDSAT_METADATA_FILE, one element per parameter). A name is found
// whatever group it stands in; a name given twice keeps its first value:
// Level-2 files list their own products before the Level-1 record they
// came from.
class LandsatKeys {
  public:
    const std::string& File() const { return file_; }
    // Null when the file has no parameter of that name.
    const LandsatValue* Find(std::string_view key) const;
    // Every parameter in file order.
    const std::vector<LandsatValue>& All() const { return values_; }

    // The value as a finite number; a value that is not one ("nan", "inf",
    // beyond a double's range) is a ConversionError at its line.
    double Number(const LandsatValue& value) const;
    std::int64_t Count(const LandsatValue& value) const;

    void Add(std::string key, std::string text, std::int64_t line, std::string group = {});
    explicit LandsatKeys(std::string file) : file_(std::move(file)) {}

  private:
    std::string file_;
    std::vector<LandsatValue> values_;
    std::unordered_map<std::string, std::size_t> index_;
};

// Reads the file's parameters; a UTF-8 byte order mark before the first
// line is passed over in either form. Each of these is a ConversionError
// naming the file: a file that is neither form (it is not Landsat
// metadata, and reading it on would only give zeros), an ODL text without
// its outermost END_GROUP and END, XML without its closing root element
// (the file is cut short: what is missing may be what a conversion needs).
LandsatKeys ReadLandsatKeys(const std::string& path);

// Whether the name is one the archives give Landsat metadata: *.L1G,
// *_MTL.txt or *_MTL.xml, letter case ignored. Such a file is read as
// Landsat metadata, and its reader says what is wrong with one that is
// missing or holds something else.
bool IsLandsatMetadataName(std::string_view path);

}  // namespace ketrova
