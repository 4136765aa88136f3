#include "app/scratch_path.hpp"

#include <filesystem>
#include <string_view>

#include "system/file_probe.hpp"
#include "text/text_case.hpp"

namespace ketrova {

namespace {

std::filesystem::path Normal(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::absolute(path.empty() ? "." : path, ignored).lexically_normal();
}

}  // namespace

bool ScratchEndangersAFile(const std::string& scratch, const std::string& source,
                           const std::string& destination, const ConversionJob& job, bool batch) {
    for (const std::string& path : {source, destination}) {
        if (SameFile(scratch, path) || Normal(scratch) == Normal(path)) {
            return true;
        }
    }
    if (!batch) {
        return false;
    }
    std::filesystem::path folder = Normal(scratch).parent_path();
    std::string name = Normal(scratch).filename().string();
    auto endsWith = [&name](std::string_view end) {
        return name.size() >= end.size() &&
               EqualsIgnoringCase(std::string_view(name).substr(name.size() - end.size()), end);
    };
    // Folders end with "/": their normal form's parent is the folder.
    return (folder == Normal(job.SrcDir).parent_path() && endsWith(job.SrcType)) ||
           (folder == Normal(job.DstDir).parent_path() && endsWith(job.DstExt));
}

}  // namespace ketrova
