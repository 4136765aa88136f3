#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ketrova {

struct PixelSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// How the size of a browse image is found. Behind an interface so that the
// scene-table conversion can be tested without real pictures.
class ImageSizeProbe {
  public:
    virtual ~ImageSizeProbe() = default;
    // The picture's width and height in pixels, or nothing when the file
    // cannot be read as a picture. A ConversionError only when a picture
    // cannot be measured at all (its library cannot be loaded).
    virtual std::optional<PixelSize> Measure(const std::string& path) = 0;
};

// Reads a JPEG's frame header through libjpeg-turbo and decodes no pixels;
// the library is loaded by the first file that starts like a JPEG.
class JpegHeaderProbe final : public ImageSizeProbe {
  public:
    std::optional<PixelSize> Measure(const std::string& path) override;
};

}  // namespace ketrova
