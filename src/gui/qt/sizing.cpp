#include "gui/qt/sizing.hpp"

#include <QApplication>
#include <QWidget>
#include <cmath>

namespace nelvi::gui::qt {
namespace {

// A shrinking height is Preferred rather than Maximum: Qt caps a Maximum
// item at its size hint, the height of its content at its preferred width,
// which cuts off the further lines of a text wrapped in less room.
QSizePolicy::Policy policy(Length length, bool vertical) {
  switch (length.kind) {
    case Length::Kind::Fill:
      return QSizePolicy::Expanding;
    case Length::Kind::Fixed:
      return QSizePolicy::Fixed;
    case Length::Kind::Shrink:
      break;
  }
  return vertical ? QSizePolicy::Preferred : QSizePolicy::Maximum;
}

}  // namespace

int pixels(float logical) { return static_cast<int>(std::lround(logical)); }

QMargins margins(const Padding& p) {
  return {pixels(p.left), pixels(p.top), pixels(p.right), pixels(p.bottom)};
}

Qt::Alignment horizontal(Alignment a) {
  switch (a) {
    case Alignment::Center:
      return Qt::AlignHCenter;
    case Alignment::End:
      return Qt::AlignRight;
    case Alignment::Start:
      break;
  }
  return Qt::AlignLeft;
}

Qt::Alignment vertical(Alignment a) {
  switch (a) {
    case Alignment::Center:
      return Qt::AlignVCenter;
    case Alignment::End:
      return Qt::AlignBottom;
    case Alignment::Start:
      break;
  }
  return Qt::AlignTop;
}

void apply_lengths(QWidget& widget, Length width, Length height) {
  QSizePolicy sp = widget.sizePolicy();
  sp.setHorizontalPolicy(policy(width, false));
  sp.setVerticalPolicy(policy(height, true));
  widget.setSizePolicy(sp);
  if (width.kind == Length::Kind::Fixed) {
    widget.setFixedWidth(pixels(width.pixels));
  } else if (widget.minimumWidth() == widget.maximumWidth()) {
    widget.setMinimumWidth(0);
    widget.setMaximumWidth(QWIDGETSIZE_MAX);
  }
  if (height.kind == Length::Kind::Fixed) {
    widget.setFixedHeight(pixels(height.pixels));
  } else if (widget.minimumHeight() == widget.maximumHeight()) {
    widget.setMinimumHeight(0);
    widget.setMaximumHeight(QWIDGETSIZE_MAX);
  }
}

void apply_max_width(QWidget& widget, float max_width) {
  if (std::isfinite(max_width)) widget.setMaximumWidth(pixels(max_width));
  // A widget reused for another node drops the old limit; a fixed width stays.
  else if (widget.minimumWidth() != widget.maximumWidth())
    widget.setMaximumWidth(QWIDGETSIZE_MAX);
}

bool fills_width(const QWidget& widget) {
  return widget.sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag;
}
bool fills_height(const QWidget& widget) {
  return widget.sizePolicy().verticalPolicy() & QSizePolicy::ExpandFlag;
}

void apply_font(QWidget& widget, float size, float default_size, const std::string& family,
                bool basic_shaping) {
  QFont font = widget.font();
  font.setPixelSize(pixels(size > 0 ? size : default_size));
  font.setFamily(family.empty() ? QApplication::font().family() : QString::fromStdString(family));
  // Basic shaping needs nothing of Qt: one character maps to one glyph either
  // way, and Qt's no-shaping path draws nothing for private-use characters.
  (void)basic_shaping;
  if (font != widget.font()) widget.setFont(font);
}

}  // namespace nelvi::gui::qt
