#include "app/operating_system.hpp"

#include <sys/utsname.h>

#include <array>
#include <charconv>
#include <cstring>

#include "core/conversion_error.hpp"
#include "text/numbers.hpp"

namespace ketrova {

int HostSystemInformation::PlatformCode() const {
    return kPlatformLinux;
}

KernelVersion HostSystemInformation::Kernel() const {
    struct utsname names {};
    if (::uname(&names) != 0) {
        return {};
    }
    return ParseKernelRelease(names.release);
}

std::int64_t PrivateTempPathQuery::Query(std::size_t bufferLength, char* buffer) const {
    std::string folder;
    try {
        folder = PrivateTempFolder();
    } catch (const ConversionError&) {
        return 0;
    }
    if (folder.size() + 1 > bufferLength) {
        return static_cast<std::int64_t>(folder.size() + 1);
    }
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    return static_cast<std::int64_t>(folder.size());
}

KernelVersion ParseKernelRelease(const std::string& release) {
    KernelVersion version;
    const char* end = release.data() + release.size();
    auto [afterMajor, majorError] = std::from_chars(release.data(), end, version.major);
    if (majorError != std::errc() || afterMajor == end || *afterMajor != '.') {
        return {majorError == std::errc() ? version.major : 0, 0};
    }
    if (std::from_chars(afterMajor + 1, end, version.minor).ec != std::errc()) {
        version.minor = 0;
    }
    return version;
}

std::string GetTempFolder(const TempPathQuery& query) {
    std::array<char, 144> buffer{};
    if (query.Query(buffer.size(), buffer.data()) <= 0) {
        return "";
    }
    return std::string(buffer.data(), ::strnlen(buffer.data(), buffer.size()));
}

namespace {

// No usable folder gives no scratch path, never a bare name in whatever
// folder the program was started from: the scratch file replaces what
// stands at its name.
std::string ScratchPathIn(const std::string& folder) {
    return folder.empty() ? std::string() : folder + kScratchFileName;
}

}  // namespace

void DetectOperatingSystem(ConversionJob& job, const SystemInformation& system,
                           const TempPathQuery& query) {
    switch (system.PlatformCode()) {
        case kPlatformUnidentified:
            job.OsDescription = "Unidentified";
            break;
        case kPlatformWindows95:
            job.OsDescription = "Windows 95, ver. " + PlainNumberSingle(system.OsVersion());
            job.TempFilePath = "C:\\windows\\temp\\ketrova.temp";
            return;
        case kPlatformWindowsNt:
            job.OsDescription = "Windows NT, ver. " + PlainNumberSingle(system.OsVersion());
            job.TempFilePath = ScratchPathIn(GetTempFolder(query));
            return;
        case kPlatformLinux: {
            KernelVersion kernel = system.Kernel();
            job.OsDescription =
                "Linux, ver. " + std::to_string(kernel.major) + "." + std::to_string(kernel.minor);
            job.TempFilePath = ScratchPathIn(GetTempFolder(query));
            return;
        }
        default:
            break;
    }
    // An unrecognised platform keeps its scratch path, or gets one.
    if (job.TempFilePath.empty()) {
        job.TempFilePath = ScratchPathIn(GetTempFolder(query));
    }
}

}  // namespace ketrova
