#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/text_reader.hpp"

namespace ketrova {

// One NAME = VALUE statement of an ODL file (the object notation of HDF-EOS
// metafiles) that is not a block keyword, with the names of the OBJECT and
// GROUP blocks around it, outermost first.
struct OdlAttribute {
    std::span<const std::string> blocks;
    std::string_view name;
    std::string_view value;  // as written: quotes and parentheses kept
    std::int64_t line = 0;   // where the statement begins
};

// Reads an ODL file tolerantly: block and keyword names in any case, any
// blanks around "=", quoted strings and parenthesised lists that run over
// line ends. Reading stops at END or at the end of the file; a quoted
// string or list still open there is a ConversionError at the line where
// it began.
void ReadOdl(const std::string& path, const std::function<void(const OdlAttribute&)>& visit);
// The same from where an open reader stands, so that a conversion which
// reads its source again can rewind the file it has open.
void ReadOdl(TextReader& reader, const std::function<void(const OdlAttribute&)>& visit);

// The text of a value without its enclosing double quotes.
std::string_view OdlUnquoted(std::string_view value);

// The items of a parenthesised list (or the one item of a plain value),
// blanks trimmed and quotes removed.
std::vector<std::string> OdlItems(std::string_view value);

bool OdlNameIs(std::string_view name, std::string_view upperCase);

}  // namespace ketrova
