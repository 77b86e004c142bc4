/*
 * Builds the application's look from a Theme: a QPalette, a style sheet with the theme's colours
 * filled in, and a proxy style over Fusion that draws check boxes and radio buttons from the
 * palette. apply_theme installs the style once per application, marked by an application property,
 * then replaces palette and sheet and hands the theme to the focus rings, so it can run again on
 * every theme change. set_style_role tags a widget with a role property that the sheet's selectors
 * match, and repolishes it only once it has been polished.
 */
#include "gui/qt/style.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "gui/qt/focus_ring.hpp"

namespace nelvi::gui::qt {
namespace {

// The application carries this property once the indicator style is in.
constexpr char style_installed_property[] = "nelviStyleInstalled";

// The side in pixels reported for both indicators, width and height alike.
constexpr int default_box_size = 16;
// The pen width of the focus edge on an indicator; the radio button adds one pixel more.
constexpr qreal focus_line_width = 2;

// Check boxes and radio buttons drawn from the palette: the
// checked state is filled with Highlight (the theme's primary colour), so it
// reads clearly in every theme, and a theme switch needs no new style.
class IndicatorStyle : public QProxyStyle {
 public:
  // Fusion draws every element not handled below; QProxyStyle takes ownership of the style created
  // here.
  IndicatorStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    // Both indicators are drawn here from the palette; anything else falls through to Fusion
    // below.
    if (element == PE_IndicatorCheckBox) return draw_check_box(*option, *painter);
    if (element == PE_IndicatorRadioButton) return draw_radio(*option, *painter);
    // Qt's faint focus frame: every button shows its focus its own way.
    if (element == PE_FrameFocusRect && qobject_cast<const QAbstractButton*>(widget)) return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }

  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    // All four indicator metrics give the same size, so check boxes and radio buttons are both 16
    // by 16 squares.
    switch (metric) {
      case PM_IndicatorWidth:
      case PM_IndicatorHeight:
      case PM_ExclusiveIndicatorWidth:
      case PM_ExclusiveIndicatorHeight:
        return default_box_size;
      default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
  }

 private:
  static QRectF inner_square(const QRect& rect) {
    // The square is one pixel less than the shorter side and centred on the rect: a 16 by 16 rect
    // gives a 15 by 15 square.
    const qreal side = std::min(rect.width(), rect.height()) - 1.0;
    QRectF square(0, 0, side, side);
    square.moveCenter(QRectF(rect).center());
    return square;
  }

  static QColor outline(const QStyleOption& option) {
    // Hover colours the outline with Highlight only on an enabled indicator; otherwise it is Dark.
    const bool hovered = option.state & State_MouseOver && option.state & State_Enabled;
    return option.palette.color(hovered ? QPalette::Highlight : QPalette::Dark);
  }

  // Check boxes and radio buttons show the keyboard focus on their
  // indicator, for there is no room around them: its edge becomes a thick
  // line of the focus colour, and a ticked box or chosen circle turns its
  // fill and its mark around, so the change is as plain as on an empty one.
  static bool shows_focus(const QStyleOption& option) {
    // Only focus that came from the keyboard counts, so a focus gained by clicking draws no focus
    // edge.
    return (option.state & State_HasFocus) && (option.state & State_KeyboardFocusChange);
  }

  static void draw_check_box(const QStyleOption& option, QPainter& painter) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The box is pulled in half a pixel on each side; from a 16-pixel rect this leaves a 14-pixel
    // box.
    const QRectF box = inner_square(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    // The corner radius is a sixth of the side with a floor of 2: the 14-pixel box gets about
    // 2.33.
    const qreal radius = std::max<qreal>(2.0, box.width() / 6);
    // A partly checked box (NoChange) counts as marked too and gets the dash from draw_mark.
    const bool marked = option.state & (State_On | State_NoChange);
    const QColor accent = option.palette.color(QPalette::Highlight),
                 base = option.palette.color(QPalette::Base);
    // Focused: a thick accent edge set one pixel further in, on a Base fill, with an accent mark,
    // the reverse of the ticked look below.
    if (shows_focus(option)) {
      painter.setPen(QPen(accent, focus_line_width));
      painter.setBrush(base);
      painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), radius, radius);
      if (marked) draw_mark(option, painter, box, accent);
    } else {
      // Unfocused: a ticked box is filled and outlined with the accent and marked in
      // HighlightedText; an empty one keeps Base inside the hover or Dark outline.
      painter.setPen(QPen(marked ? accent : outline(option), 1.2));
      painter.setBrush(marked ? accent : base);
      painter.drawRoundedRect(box, radius, radius);
      if (marked) draw_mark(option, painter, box, option.palette.color(QPalette::HighlightedText));
    }
    painter.restore();
  }

  static void draw_mark(const QStyleOption& option, QPainter& painter, const QRectF& box,
                        const QColor& colour) {
    // Mark points are fractions of the side measured from the box's top-left, so the mark scales
    // with the box; the pen is a side over 8 with a floor of 1.6, so the 14-pixel box gets 1.75.
    const qreal w = box.width();
    QPen pen(colour, std::max<qreal>(1.6, w / 8));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QPointF o = box.topLeft();
    // A partly checked box gets a level dash across the middle, from 28 to 72 percent of the side,
    // instead of a tick.
    if (option.state & State_NoChange) {
      painter.drawLine(o + QPointF(w * 0.28, w * 0.5), o + QPointF(w * 0.72, w * 0.5));
      return;
    }
    // The tick is two strokes: down from the left to a low point, then up to the right.
    QPainterPath tick(o + QPointF(w * 0.25, w * 0.52));
    tick.lineTo(o + QPointF(w * 0.43, w * 0.70));
    tick.lineTo(o + QPointF(w * 0.76, w * 0.33));
    painter.drawPath(tick);
  }

  static void draw_radio(const QStyleOption& option, QPainter& painter) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Laid out like the check box: the same 14-pixel square from a 16-pixel rect, here holding the
    // circle.
    const QRectF circle = inner_square(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool on = option.state & State_On, focus = shows_focus(option);
    const QColor accent = option.palette.color(QPalette::Highlight),
                 base = option.palette.color(QPalette::Base);
    if (focus) {
      // A round line shows less of itself than a square one: a third pixel.
      painter.setPen(QPen(accent, focus_line_width + 1));
      // A chosen focused circle is filled with the accent, and its dot below turns to Base.
      painter.setBrush(on ? accent : base);
      painter.drawEllipse(circle.adjusted(1, 1, -1, -1));
    } else {
      painter.setPen(QPen(on ? accent : outline(option), 1.2));
      painter.setBrush(base);
      painter.drawEllipse(circle);
    }
    if (on) {
      // The dot is inset 27 percent of the diameter on every side, leaving 46 percent: the
      // 14-pixel circle gets a dot of about 6.4 pixels.
      const qreal inset = circle.width() * 0.27;
      painter.setPen(Qt::NoPen);
      painter.setBrush(focus ? base : accent);
      painter.drawEllipse(circle.adjusted(inset, inset, -inset, -inset));
    }
    painter.restore();
  }
};

// The colours the style sheet names, by their place-holders.
std::vector<std::pair<QString, Color>> sheet_colours(const Theme& theme) {
  const Palette& p = theme.palette;
  const ExtendedPalette& e = theme.extended;
  const auto& s = e.background_shades;
  // The pressed colours are no theme field: each mixes the strong colour with the text colour at
  // 0.15; shades 1 to 6 are used.
  return {
      {"{background}", p.background},
      {"{text}", p.text},
      {"{primary}", p.primary},
      {"{primary_strong}", e.primary_strong},
      {"{primary_pressed}", mix(e.primary_strong, p.text, 0.15f)},
      {"{primary_text}", e.primary_text},
      {"{danger}", p.danger},
      {"{danger_strong}", e.danger_strong},
      {"{danger_pressed}", mix(e.danger_strong, p.text, 0.15f)},
      {"{danger_text}", e.danger_text},
      {"{shade1}", s[1]},
      {"{shade2}", s[2]},
      {"{shade3}", s[3]},
      {"{shade4}", s[4]},
      {"{shade5}", s[5]},
      {"{shade6}", s[6]},
  };
}

// Only colours, borders and radii: the backend sets each widget's padding
// and font size itself, and a global value here would override them.
constexpr char sheet_template[] = R"css(
QPushButton[nelviRole="primary"], QPushButton[nelviRole="danger"],
QPushButton[nelviRole="secondary"], QPushButton[nelviRole="text"] {
  border: 1px solid transparent;
  border-radius: 4px;
}
QPushButton[nelviRole="primary"] { background-color: {primary}; border-color: {primary}; color: {primary_text}; }
QPushButton[nelviRole="primary"]:hover { background-color: {primary_strong}; border-color: {primary_strong}; }
QPushButton[nelviRole="primary"]:pressed { background-color: {primary_pressed}; border-color: {primary_pressed}; }
QPushButton[nelviRole="danger"] { background-color: {danger}; border-color: {danger}; color: {danger_text}; }
QPushButton[nelviRole="danger"]:hover { background-color: {danger_strong}; border-color: {danger_strong}; }
QPushButton[nelviRole="danger"]:pressed { background-color: {danger_pressed}; border-color: {danger_pressed}; }
QPushButton[nelviRole="secondary"] { background-color: {shade2}; border-color: {shade2}; color: {text}; }
QPushButton[nelviRole="secondary"]:hover { background-color: {shade3}; border-color: {shade3}; }
QPushButton[nelviRole="secondary"]:pressed { background-color: {shade4}; border-color: {shade4}; }
QPushButton[nelviRole="text"] { background-color: transparent; color: {text}; }
QPushButton[nelviRole="text"]:hover { background-color: {shade2}; }
QPushButton[nelviRole="text"]:pressed { background-color: {shade3}; }
QPushButton[nelviRole="text"]:focus { border-color: {shade3}; }
QPushButton[nelviRole="primary"]:disabled, QPushButton[nelviRole="danger"]:disabled,
QPushButton[nelviRole="secondary"]:disabled {
  background-color: {shade1}; border-color: {shade1}; color: {shade5};
}
QPushButton[nelviRole="text"]:disabled { background-color: transparent; color: {shade5}; }

QLineEdit {
  background-color: {background};
  color: {text};
  border: 1px solid {shade3};
  border-radius: 4px;
  selection-background-color: {primary};
  selection-color: {primary_text};
}
QLineEdit:hover { border-color: {shade4}; }
QLineEdit:focus { border-color: {primary}; }
QLineEdit:disabled { background-color: {shade1}; color: {shade5}; border-color: {shade2}; }

QListView {
  background-color: {background};
  color: {text};
  border: 1px solid {shade3};
  border-radius: 4px;
  outline: none;
  selection-background-color: {primary};
  selection-color: {primary_text};
}
QListView::item { border-radius: 3px; }
QListView::item:hover { background-color: {shade2}; color: {text}; }
QListView::item:selected { background-color: {primary}; color: {primary_text}; }

QScrollArea { background-color: transparent; border: none; }

QScrollBar:vertical { background: transparent; width: 8px; margin: 2px 1px; }
QScrollBar:horizontal { background: transparent; height: 8px; margin: 1px 2px; }
QScrollBar::handle { background-color: {shade3}; border-radius: 3px; }
QScrollBar::handle:hover { background-color: {shade4}; }
QScrollBar::handle:pressed { background-color: {shade5}; }
QScrollBar::handle:vertical { min-height: 24px; }
QScrollBar::handle:horizontal { min-width: 24px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; background: none; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }

QToolTip {
  background-color: {shade1};
  color: {text};
  border: 1px solid {shade3};
  border-radius: 4px;
  padding: 3px 6px;
}
)css";

QString css(Color color) {
  const QColor c = to_qcolor(color);
  // An opaque colour becomes #rrggbb; any other is written as rgba() with alpha from 0 to 255, so
  // red at alpha 128 reads rgba(255, 0, 0, 128).
  if (c.alpha() == 255) return c.name(QColor::HexRgb);
  return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

void set_both(QPalette& palette, QPalette::ColorRole role, Color color) {
  // Sets the role for all colour groups; set_disabled then overrides the Disabled group only, so
  // it has to run after this for the same role.
  palette.setColor(QPalette::All, role, to_qcolor(color));
}

void set_disabled(QPalette& palette, QPalette::ColorRole role, Color color) {
  palette.setColor(QPalette::Disabled, role, to_qcolor(color));
}

void install_indicator_style(QApplication& app) {
  // The property check keeps a second apply_theme from installing another style.
  if (app.property(style_installed_property).toBool()) return;
  // QApplication::setStyle takes ownership of the style passed to it.
  QApplication::setStyle(new IndicatorStyle);  // the application owns it
  app.setProperty(style_installed_property, true);
}

}  // namespace

QColor to_qcolor(const Color& color) {
  // Each channel is clamped into 0 to 1 before the conversion, so 1.3 becomes 1 and -0.2 becomes
  // 0.
  auto unit = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
  return QColor::fromRgbF(unit(color.r), unit(color.g), unit(color.b), unit(color.a));
}

QPalette theme_palette(const Theme& theme) {
  const Palette& p = theme.palette;
  const ExtendedPalette& e = theme.extended;
  const auto& s = e.background_shades;
  // Starts from a default QPalette, so any role not set here keeps its default.
  QPalette palette;
  set_both(palette, QPalette::Window, p.background);
  set_both(palette, QPalette::WindowText, p.text);
  set_both(palette, QPalette::Base, p.background);
  set_both(palette, QPalette::AlternateBase, s[1]);
  set_both(palette, QPalette::Text, p.text);
  set_both(palette, QPalette::PlaceholderText, s[6]);
  set_both(palette, QPalette::Button, s[2]);
  set_both(palette, QPalette::ButtonText, p.text);
  set_both(palette, QPalette::BrightText, p.danger);
  set_both(palette, QPalette::ToolTipBase, s[1]);
  set_both(palette, QPalette::ToolTipText, p.text);
  set_both(palette, QPalette::Light, s[1]);
  set_both(palette, QPalette::Midlight, s[2]);
  set_both(palette, QPalette::Mid, s[4]);
  set_both(palette, QPalette::Dark, s[5]);
  // Shadow takes shade 7, the only place a shade beyond 6 is used.
  set_both(palette, QPalette::Shadow, s[7]);
  // Highlight is the colour the indicator style fills and marks with, so the indicators follow
  // each theme without a new style.
  set_both(palette, QPalette::Highlight, p.primary);
  set_both(palette, QPalette::HighlightedText, e.primary_text);
  set_both(palette, QPalette::Link, p.primary);
  set_both(palette, QPalette::LinkVisited, e.primary_strong);
  // The disabled group is set after all the roles above, so these overrides are not replaced.
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    set_disabled(palette, role, s[5]);
  set_disabled(palette, QPalette::Base, s[1]);
  set_disabled(palette, QPalette::Button, s[1]);
  set_disabled(palette, QPalette::Highlight, s[4]);
  set_disabled(palette, QPalette::HighlightedText, p.background);
  set_disabled(palette, QPalette::Mid, s[3]);
  return palette;
}

QString theme_style_sheet(const Theme& theme) {
  QString sheet = QString::fromUtf8(sheet_template);
  // Every occurrence of each place-holder in the template is replaced by that colour's CSS text.
  for (const auto& [placeholder, colour] : sheet_colours(theme)) sheet.replace(placeholder, css(colour));
  return sheet;
}

void apply_theme(QApplication& app, const Theme& theme) {
  // The style is installed only the first time; palette, sheet and focus rings are replaced on
  // every call.
  install_indicator_style(app);
  QApplication::setPalette(theme_palette(theme));
  app.setStyleSheet(theme_style_sheet(theme));
  show_focus_rings(app, theme);
}

const char* role_name(ButtonRole role) {
  switch (role) {
    case ButtonRole::Primary:
      return "primary";
    case ButtonRole::Secondary:
      return "secondary";
    case ButtonRole::Text:
      return "text";
    case ButtonRole::Danger:
      return "danger";
  }
  // Reached only for a value outside the four enumerators, which reads as "primary".
  return "primary";
}

void set_style_role(QWidget& widget, const char* role) {
  // An unchanged role returns at once, so rendering the same role again causes no repolish.
  if (widget.property(style_role_property).toByteArray() == role) return;
  widget.setProperty(style_role_property, QByteArray(role));
  // An unpolished widget takes the role when it is first polished; polishing
  // it early would make the style sheet drop a font set before it shows.
  if (!widget.testAttribute(Qt::WA_WState_Polished)) return;
  // Unpolishing and polishing again makes the style sheet match the new property value, and update
  // repaints the widget.
  widget.style()->unpolish(&widget);
  widget.style()->polish(&widget);
  widget.update();
}

// Maps the role to the name the sheet's selectors match.
void set_button_role(QWidget& button, ButtonRole role) { set_style_role(button, role_name(role)); }

}  // namespace nelvi::gui::qt
