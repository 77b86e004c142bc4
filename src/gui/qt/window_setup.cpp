/*
 * Prepares the Qt application and a top-level window from the program's settings.
 * setup_application registers fonts from memory, sets the default font and its antialiasing,
 * installs the accessible roles and names the desktop file. setup_window sets flags, size, icon
 * and centring before the window shows, and show_window then shows it or leaves it hidden.
 */
#include "gui/qt/window_setup.hpp"

#include <QApplication>
#include <QFontDatabase>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include "gui/qt/accessible_roles.hpp"
#include "gui/qt/sizing.hpp"

namespace nelvi::gui::qt {
namespace {

// No icon when the pixels do not match the size.
QIcon icon_from(const RgbaImage& image) {
  // Computed in std::size_t so that width × height × 4 cannot overflow an int; a 32×32 icon needs
  // 4096 bytes.
  const std::size_t expected = std::size_t{image.width} * image.height * 4;
  if (image.width == 0 || image.height == 0 || image.pixels.size() != expected) return {};
  QImage pixels(image.pixels.data(), static_cast<int>(image.width), static_cast<int>(image.height),
                static_cast<qsizetype>(image.width) * 4, QImage::Format_RGBA8888);
  // The QImage only wraps the settings' buffer; copy() gives the pixmap pixels of its own.
  return QIcon(QPixmap::fromImage(pixels.copy()));
}

}  // namespace

void setup_application(QApplication& app, const Settings& settings) {
  for (const auto& font : settings.fonts)
    QFontDatabase::addApplicationFontFromData(
        QByteArray(reinterpret_cast<const char*>(font.data()), static_cast<qsizetype>(font.size())));
  QFont font = QApplication::font();
  // A pixel size, not a point size, so the text size does not vary with the screen's DPI.
  font.setPixelSize(pixels(settings.default_text_size));
  font.setStyleStrategy(settings.antialiasing ? QFont::PreferAntialias : QFont::NoAntialias);
  app.setFont(font);
  install_accessible_roles();
  if (!settings.window.application_id.empty())
    QGuiApplication::setDesktopFileName(QString::fromStdString(settings.window.application_id));
}

void setup_window(QWidget& window, const WindowSettings& settings) {
  Qt::WindowFlags flags = Qt::Window;
  if (settings.always_on_top) flags |= Qt::WindowStaysOnTopHint;
  if (!settings.decorated) flags |= Qt::FramelessWindowHint;
  // These flags replace any set earlier, and they are set before the window is shown.
  window.setWindowFlags(flags);
  const QSize size(pixels(settings.width), pixels(settings.height));
  window.resize(size);
  // A window that cannot be resized stays at exactly its starting size.
  if (!settings.resizable) window.setFixedSize(size);
  if (settings.icon) window.setWindowIcon(icon_from(*settings.icon));
  if (settings.centered) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      // The client size is centred on the screen's available area; with no primary screen the
      // window stays where it is.
      QRect frame(QPoint(), size);
      frame.moveCenter(screen->availableGeometry().center());
      window.move(frame.topLeft());
    }
  }
}

void show_window(QWidget& window, const WindowSettings& settings) {
  if (!settings.visible) return;
  if (settings.maximized)
    window.showMaximized();
  else
    window.show();
}

}  // namespace nelvi::gui::qt
