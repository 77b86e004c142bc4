/*
 * Lets Qt decode the bytes and copies the result into one tightly packed RGBA buffer, width times
 * height times four bytes.
 */
#include "gui/qt/decode_image.hpp"

#include <QImage>

namespace nelvi::gui::qt {

std::optional<RgbaImage> decode_rgba(const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty()) return std::nullopt;
  QImage image;
  if (!image.loadFromData(bytes.data(), static_cast<int>(bytes.size()))) return std::nullopt;
  image = image.convertToFormat(QImage::Format_RGBA8888);
  const auto width = static_cast<unsigned>(image.width());
  const auto height = static_cast<unsigned>(image.height());
  std::vector<std::uint8_t> pixels(std::size_t{width} * height * 4);
  for (unsigned y = 0; y < height; ++y) {
    const auto* line = image.constScanLine(static_cast<int>(y));
    // Each of the height rows puts exactly width*4 bytes at offset y*width*4; for example, width 3
    // puts row 2 at bytes 24 to 35.
    std::copy(line, line + std::size_t{width} * 4, pixels.begin() + std::ptrdiff_t(y) * width * 4);
  }
  return RgbaImage::from_rgba(width, height, std::move(pixels));
}

}  // namespace nelvi::gui::qt
