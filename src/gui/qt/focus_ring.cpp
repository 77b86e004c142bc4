#include "gui/qt/focus_ring.hpp"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include "gui/qt/style.hpp"

namespace nelvi::gui::qt {
namespace {

constexpr qreal ring_width = 2;

struct Ring {
  QRectF rect;  // the middle of the ring's line
  Color colour;
  qreal radius = 0;
};

QRectF inset(const QRectF& rect, qreal by) { return rect.adjusted(by, by, -by, -by); }

// Along the widget's edge, over its border.
Ring edge_ring(const QWidget& w, const Theme& theme) {
  return {inset(QRectF(w.rect()), ring_width / 2), focus_ring_on(theme, theme.palette.background), 3};
}

// Inside the border of a filled button, in a colour that shows on the fill.
Ring button_ring(const QWidget& w, const Theme& theme) {
  const QByteArray role = w.property(style_role_property).toByteArray();
  if (role == role_name(ButtonRole::Text)) return edge_ring(w, theme);
  Color fill = theme.palette.primary;
  if (role == role_name(ButtonRole::Danger)) fill = theme.palette.danger;
  if (role == role_name(ButtonRole::Secondary)) fill = theme.extended.background_shades[2];
  return {inset(QRectF(w.rect()), 2 + ring_width / 2), focus_ring_on(theme, fill), 2};
}

Ring ring_for(const QWidget& w, const Theme& theme) {
  if (qobject_cast<const QPushButton*>(&w)) return button_ring(w, theme);
  return edge_ring(w, theme);
}

void draw(QWidget& w, const Ring& ring) {
  QPainter painter(&w);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(to_qcolor(ring.colour), ring_width));
  painter.drawRoundedRect(ring.rect, ring.radius, ring.radius);
}

bool has_focus_ring(const QWidget* widget) {
  return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPushButton*>(widget);
}

bool shows_ring_now(const QWidget& w) {
  if (!w.hasFocus()) return false;
  return qobject_cast<const QLineEdit*>(&w) || w.window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

// Follows the focus and paints the ring over the focused widget right after
// the widget has painted itself.
class FocusRing final : public QObject {
 public:
  explicit FocusRing(QApplication& app) : QObject(&app) {
    connect(&app, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
  }

  void set_theme(const Theme& theme) {
    theme_ = theme;
    if (target_) target_->update();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != target_) return false;
    if (event->type() == QEvent::KeyPress) {
      note_tab(*target_, *static_cast<QKeyEvent*>(event));
      return false;
    }
    if (event->type() != QEvent::Paint) return false;
    QWidget* w = target_;
    // The widget paints itself first, within this paint event, and the
    // ring goes on top.
    static_cast<QObject*>(w)->event(event);
    if (shows_ring_now(*w)) draw(*w, ring_for(*w, theme_));
    return true;
  }

 private:
  // Tab on the only stop of a page leaves the focus where it is, and Qt
  // then never learns that the keyboard is moving it: the ring shows all
  // the same.
  static void note_tab(QWidget& w, const QKeyEvent& key) {
    if (key.key() != Qt::Key_Tab && key.key() != Qt::Key_Backtab) return;
    if (w.window()->testAttribute(Qt::WA_KeyboardFocusChange)) return;
    w.window()->setAttribute(Qt::WA_KeyboardFocusChange);
    w.update();
  }

  void follow(QWidget* now) {
    if (target_) {
      target_->removeEventFilter(this);
      target_->update();
    }
    target_ = has_focus_ring(now) ? now : nullptr;
    if (target_) {
      target_->installEventFilter(this);
      target_->update();
    }
  }

  Theme theme_;
  QPointer<QWidget> target_;
};

}  // namespace

void show_focus_rings(QApplication& app, const Theme& theme) {
  static QPointer<FocusRing> ring;
  if (!ring) ring = new FocusRing(app);  // the application owns it
  ring->set_theme(theme);
}

}  // namespace nelvi::gui::qt
