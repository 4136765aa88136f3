#include "system/image_probe.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "core/conversion_error.hpp"
#include "system/jpeg_library.hpp"

namespace ketrova {

namespace {

// Most headers fit in the first read; large metadata segments before the
// frame header are followed by reading further, up to a bound that no
// browse image comes near, so a huge file is never read whole for nothing.
constexpr std::size_t kFirstRead = 64 * 1024;
constexpr std::size_t kLongestHeader = 64 * 1024 * 1024;

class OpenFile {
  public:
    explicit OpenFile(const std::string& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}
    ~OpenFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    // Only a regular file: a FIFO or device must not block or stream.
    bool IsRegular() const {
        struct stat info {};
        return fd_ >= 0 && ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode);
    }

    // Grows bytes to at most size; false once the file has nothing more.
    bool ReadUpTo(std::vector<unsigned char>& bytes, std::size_t size) {
        while (bytes.size() < size) {
            std::size_t have = bytes.size();
            bytes.resize(size);
            ssize_t count = ::read(fd_, bytes.data() + have, size - have);
            if (count < 0 && errno == EINTR) {
                bytes.resize(have);
                continue;
            }
            bytes.resize(have + static_cast<std::size_t>(count > 0 ? count : 0));
            if (count <= 0) {
                return false;
            }
        }
        return true;
    }

  private:
    int fd_;
};

struct DecompressorDeleter {
    const JpegLibrary* jpeg;
    void operator()(void* handle) const { jpeg->Destroy(handle); }
};

bool StartsLikeJpeg(const std::vector<unsigned char>& bytes) {
    return bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8;
}

std::optional<PixelSize> HeaderSize(const JpegLibrary& jpeg, tjhandle decompressor,
                                    const std::vector<unsigned char>& bytes) {
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorspace = 0;
    if (jpeg.DecompressHeader3(decompressor, bytes.data(), static_cast<unsigned long>(bytes.size()),
                               &width, &height, &subsampling, &colorspace) != 0 ||
        width <= 0 || height <= 0) {
        return std::nullopt;
    }
    return PixelSize{width, height};
}

}  // namespace

std::optional<PixelSize> JpegHeaderProbe::Measure(const std::string& path) {
    OpenFile file(path);
    if (!file.IsRegular()) {
        return std::nullopt;
    }
    std::vector<unsigned char> bytes;
    bool more = file.ReadUpTo(bytes, kFirstRead);
    if (!StartsLikeJpeg(bytes)) {
        return std::nullopt;
    }
    // Without the library no picture can be measured: said, rather than
    // every scene silently keeping the corners of its kind.
    std::string reason;
    const JpegLibrary* jpeg = Jpeg(&reason);
    if (jpeg == nullptr) {
        throw ConversionError(path, 0, "cannot read the picture's size: " + reason);
    }
    std::unique_ptr<void, DecompressorDeleter> decompressor(jpeg->InitDecompress(),
                                                            DecompressorDeleter{jpeg});
    if (decompressor == nullptr) {
        return std::nullopt;
    }
    for (std::size_t size = kFirstRead;; size *= 2) {
        if (std::optional<PixelSize> found = HeaderSize(*jpeg, decompressor.get(), bytes)) {
            return found;
        }
        if (!more || size >= kLongestHeader) {
            return std::nullopt;
        }
        more = file.ReadUpTo(bytes, size * 2);
    }
}

}  // namespace ketrova
