#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace ketrova {

// Output written by a library that makes its own files (GDAL/OGR), with
// the guarantees of every output (core/output_file.hpp): the writer is
// given a new name beside the destination, and when it succeeds each file
// it made is put in place of the destination's namesake. `extensions` are
// the files the output consists of, the destination's own first (".shp",
// ".shx", ".dbf", ".prj", ...).
//
// A name that is a symbolic link is replaced at its target (the new files
// are made beside the destination's own target, so that names relative to
// it hold), and a replaced file keeps its permissions. A destination that
// is a device or a pipe is written directly, for an output of one file:
// from the new file at the end when one could be made beside its name,
// else by the writer itself; an output of several files needs a regular
// file. A folder is refused before anything is written. When the writer
// fails (returns false with `error` set) or throws, what it made is
// removed and the destination stays as it was; when one of the files
// cannot be put in place, those put in place before it give way to their
// old files again: all of an output's files or none. Every failure is a
// ConversionError naming the file.
void WriteFilesBeside(
    const std::string& dstPath, std::initializer_list<std::string_view> extensions,
    const std::function<bool(const std::string& partPath, std::string& error)>& write);

}  // namespace ketrova
