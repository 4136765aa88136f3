#include "formats/poly.hpp"

#include "text/text_writer.hpp"

namespace ketrova {

void WritePolyHead(TextWriter& writer, std::string_view identifier, std::string_view name) {
    writer.PutLine(identifier).PutLine(name);
}

void WritePolyVertex(TextWriter& writer, std::string_view x, std::string_view y) {
    writer.PutLine(x).PutLine(y);
}

}  // namespace ketrova
