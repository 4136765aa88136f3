#include "core/conversion_error.hpp"

#include <cstring>

namespace ketrova {

namespace {

std::string Compose(const std::string& file, std::int64_t line, const std::string& description) {
    if (file.empty()) {
        return description;
    }
    std::string text = file;
    if (line > 0) {
        text += ':';
        text += std::to_string(line);
    }
    text += ": ";
    text += description;
    return text;
}

}  // namespace

ConversionError::ConversionError(std::string file, std::int64_t line, std::string description)
    : std::runtime_error(Compose(file, line, description)),
      file_(std::move(file)),
      line_(line),
      description_(std::move(description)) {}

std::string SystemReason(const char* what, int errorNumber) {
    return std::string(what) + ": " + std::strerror(errorNumber);
}

}  // namespace ketrova
