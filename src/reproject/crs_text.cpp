#include "reproject/crs_text.hpp"

#include <algorithm>

#include "core/conversion_error.hpp"
#include "reproject/presets.hpp"
#include "text/text_reader.hpp"

namespace ketrova {

namespace {

std::string ReadWholeFile(const std::string& path) {
    TextReader reader(path);
    std::string text;
    std::string line;
    while (reader.ReadLine(line)) {
        text += line;
        text += '\n';
    }
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        throw ConversionError(path, 0, "the file holds no coordinate system");
    }
    return text;
}

bool HasTypeCrs(std::string_view definition) {
    std::size_t at = 0;
    while ((at = definition.find("+type=crs", at)) != std::string_view::npos) {
        std::size_t end = at + 9;
        if ((at == 0 || definition[at - 1] == ' ' || definition[at - 1] == '\t') &&
            (end == definition.size() || definition[end] == ' ' || definition[end] == '\t')) {
            return true;
        }
        at = end;
    }
    return false;
}

std::string_view TrimAll(std::string_view text) {
    std::size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos) {
        return {};
    }
    std::size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

}  // namespace

std::string CrsDefinitionText(std::string_view given) {
    std::string_view text = TrimAll(given);
    std::string definition;
    if (!text.empty() && text.front() == '@') {
        std::string file = ReadWholeFile(std::string(text.substr(1)));
        // A .prj saved by a Windows editor may begin with UTF-8's mark.
        constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
        if (std::string_view(file).starts_with(kByteOrderMark)) {
            file.erase(0, kByteOrderMark.size());
        }
        definition = std::string(TrimAll(file));
    } else {
        definition = std::string(text);
    }
    if (!definition.empty() && definition.front() == '+' && !HasTypeCrs(definition)) {
        definition += " +type=crs";
    }
    return definition;
}

bool IsPresetCrs(std::string_view name) {
    return std::find(kInputSystems.begin(), kInputSystems.end(), name) != kInputSystems.end() ||
           std::any_of(kOutputSystems.begin(), kOutputSystems.end(),
                       [&](const OutputSystemPreset& preset) { return preset.entry == name; });
}

}  // namespace ketrova
