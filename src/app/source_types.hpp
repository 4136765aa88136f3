#pragma once

#include <span>
#include <string>
#include <string_view>

namespace ketrova {

struct SourceTypeRow {
    std::string_view code;
    std::string_view caption;  // lblSrcType
    // The open dialog's entry for the type: "description|pattern|".
    std::string_view filter;
    // A test of the file's content where the name alone does not say the
    // type; none: the name says it.
    bool (*accepts)(const std::string& path) = nullptr;
};

// Every row in order, for what lists them all (the open dialog, the
// window's caption sizes, messages).
std::span<const SourceTypeRow> SourceTypes();

// The first row whose code equals the type code, case ignored.
const SourceTypeRow* FindSourceType(std::string_view srcType);

// The open dialog's filter: every type's entry in order.
const std::string& SourceFilter();

// The codes in order, "TIC, RSF, ...", for messages.
const std::string& SourceTypeList();

}  // namespace ketrova
