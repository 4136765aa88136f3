#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/conversion_job.hpp"
#include "system/temp_folder.hpp"

namespace ketrova {

// Platform codes as the system-information component reports them; Linux
// has a code of its own outside the range that component uses.
enum PlatformCode : int {
    kPlatformUnidentified = 0,
    kPlatformWindows95 = 1,
    kPlatformWindowsNt = 2,
    kPlatformLinux = 100,
};

struct KernelVersion {
    int major = 0;
    int minor = 0;
};

// What the window learns about the operating system; fakes stand in for
// it in tests.
class SystemInformation {
  public:
    virtual ~SystemInformation() = default;
    virtual int PlatformCode() const = 0;
    // The Windows version number, such as 5.1.
    virtual float OsVersion() const = 0;
    virtual KernelVersion Kernel() const = 0;
};

// The temporary-path query in the form of the Windows call: the path is
// written into the buffer with its NUL only when it fits; the result is
// the path's length, the length the buffer would need when it does not
// fit, and 0 on failure.
class TempPathQuery {
  public:
    virtual ~TempPathQuery() = default;
    virtual std::int64_t Query(std::size_t bufferLength, char* buffer) const = 0;
};

// The running system: Linux with the kernel's version.
class HostSystemInformation : public SystemInformation {
  public:
    int PlatformCode() const override;
    float OsVersion() const override { return 0; }
    KernelVersion Kernel() const override;
};

// Answers with PrivateTempFolder(), and fails when that folder is refused.
class PrivateTempPathQuery : public TempPathQuery {
  public:
    std::int64_t Query(std::size_t bufferLength, char* buffer) const override;
};

// The kernel's major and minor numbers from a release text such as
// "6.1.0-18-amd64"; zeros where a number is missing.
KernelVersion ParseKernelRelease(const std::string& release);

// The temporary folder through a 144-character buffer: empty when the
// query fails or the path does not fit.
std::string GetTempFolder(const TempPathQuery& query);

// Writes OsDescription and TempFilePath from the platform code.
void DetectOperatingSystem(ConversionJob& job, const SystemInformation& system,
                           const TempPathQuery& query);

}  // namespace ketrova
