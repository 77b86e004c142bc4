/*
 * Paints a rounded background and border for a widget from a ContainerStyle that a style function
 * derives from the theme. set_style stores the style and applies its text colour to the palette,
 * and paintEvent draws from the stored style.
 */
#include "gui/qt/styled_container.hpp"

#include <QPainter>
#include <QPainterPath>

#include "gui/qt/style.hpp"

namespace nelvi::gui::qt {

StyledContainer::StyledContainer(QWidget* parent) : QWidget(parent) {}

void StyledContainer::set_style(ContainerStyleFn style, const Theme& theme) {
  styled_ = style != nullptr;
  // A null style function leaves the default ContainerStyle, and with styled_ false paintEvent
  // draws nothing.
  ContainerStyle next = styled_ ? style(theme) : ContainerStyle{};
  // The text colour goes into the palette before the equality check, so it is set on every call
  // that has one, even when the style is unchanged.
  if (next.text_color) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, to_qcolor(*next.text_color));
    p.setColor(QPalette::Text, to_qcolor(*next.text_color));
    setPalette(p);
  }
  // Repaints only when the style changed.
  if (next == style_) return;
  style_ = next;
  update();
}

void StyledContainer::paintEvent(QPaintEvent*) {
  if (!styled_ || (!style_.background && style_.border_width <= 0)) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The stroke is centred on the path, so insetting by half its width keeps it inside the widget;
  // a border of 2 insets the box by 1 on every side.
  const qreal inset = style_.border_width / 2;
  QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
  QPainterPath path;
  path.addRoundedRect(box, style_.border_radius, style_.border_radius);
  if (style_.background) painter.fillPath(path, to_qcolor(*style_.background));
  if (style_.border_width > 0) {
    // The border colour is the palette's Mid, not a colour from the style.
    painter.setPen(QPen(palette().color(QPalette::Mid), style_.border_width));
    painter.drawPath(path);
  }
}

}  // namespace nelvi::gui::qt
