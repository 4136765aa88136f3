#include "core/conversion_error.hpp"

#include <cstring>

namespace ketrova {

namespace {

bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

void AppendEscaped(std::string& out, unsigned char c) {
    switch (c) {
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default:
            break;
    }
    static const char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

std::string Compose(const std::string& file, std::int64_t line, const std::string& description) {
    if (file.empty()) {
        return EscapeForMessage(description);
    }
    std::string text = QuoteNameForMessage(file);
    if (line > 0) {
        text += ':';
        text += std::to_string(line);
    }
    text += ": ";
    text += EscapeForMessage(description);
    return text;
}

}  // namespace

std::string EscapeForMessage(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (IsControl(c)) {
            AppendEscaped(out, c);
        } else {
            out += ch;
        }
    }
    return out;
}

std::string QuoteNameForMessage(std::string_view name) {
    bool plain = !name.empty();
    for (char ch : name) {
        auto c = static_cast<unsigned char>(ch);
        plain = plain && !IsControl(c) && c != ' ' && c != '\'' && c != '"' && c != '\\';
    }
    if (plain) {
        return std::string(name);
    }
    std::string out = "'";
    for (char ch : name) {
        auto c = static_cast<unsigned char>(ch);
        if (IsControl(c)) {
            AppendEscaped(out, c);
        } else if (c == '\'' || c == '\\') {
            out += '\\';
            out += ch;
        } else {
            out += ch;
        }
    }
    return out + "'";
}

ConversionError::ConversionError(std::string file, std::int64_t line, std::string description)
    : std::runtime_error(Compose(file, line, description)),
      file_(std::move(file)),
      line_(line),
      description_(std::move(description)) {}

std::string SystemReason(const char* what, int errorNumber) {
    return std::string(what) + ": " + std::strerror(errorNumber);
}

}  // namespace ketrova
