/*
 * Copies the icon image and icon font out of the program's Qt resources into byte vectors, one
 * read per call.
 */
#include "embedded_assets.hpp"

#include <QFile>

namespace nelvi {
namespace {

std::vector<std::uint8_t> read_resource(const char* path) {
  QFile file(path);
  // A resource that fails to open yields an empty vector.
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  return {bytes.begin(), bytes.end()};
}

}  // namespace

std::vector<std::uint8_t> embedded_icon_png() { return read_resource(":/assets/icon.png"); }
std::vector<std::uint8_t> embedded_icon_font() { return read_resource(":/assets/nelvi-icons.ttf"); }

}  // namespace nelvi
