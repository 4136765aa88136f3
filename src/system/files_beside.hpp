#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace ketrova {

// Output written by a library that makes its own files (GDAL/OGR): the
// writer is given a new name beside the destination, in its folder, and
// when it succeeds each file it made is renamed into place, so that a run
// killed at any moment leaves the old files or the new ones. `extensions`
// are the files the output consists of, the destination's own first
// (".shp", ".shx", ".dbf", ".prj", ...): each one the writer made replaces
// the destination's namesake. When the writer fails (returns false with
// `error` set) or throws, what it made is removed and the destination
// stays as it was; the failure is a ConversionError naming the destination.
void WriteFilesBeside(
    const std::string& dstPath, std::initializer_list<std::string_view> extensions,
    const std::function<bool(const std::string& partPath, std::string& error)>& write);

}  // namespace ketrova
