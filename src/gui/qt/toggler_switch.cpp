#include "gui/qt/toggler_switch.hpp"

#include <QPainter>

namespace nelvi::gui::qt {
namespace {

constexpr int track_width = 36;
constexpr int track_height = 20;
constexpr int gap = 10;
// The focus ring's line and the space between it and the track. The track
// keeps that much room at the right edge, taken from the label's gap, so
// the ring is drawn whole.
constexpr int ring_width = 2;
constexpr int ring_room = ring_width + 1;

}  // namespace

TogglerSwitch::TogglerSwitch(QWidget* parent) : QAbstractButton(parent) {
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
}

QSize TogglerSwitch::sizeHint() const {
  const QFontMetrics fm = fontMetrics();
  const int label = text().isEmpty() ? 0 : fm.horizontalAdvance(text()) + gap;
  return {label + track_width, std::max(fm.height(), track_height) + 4};
}

QSize TogglerSwitch::minimumSizeHint() const { return sizeHint(); }

bool TogglerSwitch::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void TogglerSwitch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPalette& pal = palette();
  const QRect track(width() - track_width - ring_room, (height() - track_height) / 2, track_width,
                    track_height);
  if (!text().isEmpty()) {
    painter.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(QRect(0, 0, track.left() - gap + ring_room, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     text());
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(pal.color(isChecked() ? QPalette::Highlight : QPalette::Mid));
  painter.drawRoundedRect(track, track_height / 2.0, track_height / 2.0);
  const int knob = track_height - 4;
  const int x = isChecked() ? track.right() - knob - 1 : track.left() + 2;
  painter.setBrush(pal.color(QPalette::Base));
  painter.drawEllipse(QRect(x, track.top() + 2, knob, knob));
  if (hasFocus()) {
    // Highlight is the theme's focus ring colour on the window background.
    const qreal out = ring_room - ring_width / 2.0;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(pal.color(QPalette::Highlight), ring_width));
    painter.drawRoundedRect(QRectF(track).adjusted(-out, -out, out, out), track_height / 2.0 + out,
                            track_height / 2.0 + out);
  }
}

}  // namespace nelvi::gui::qt
