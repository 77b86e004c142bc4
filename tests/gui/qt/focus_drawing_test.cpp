/*
 * Checks that keyboard focus shows strongly enough on every kind of tab stop in each built-in
 * theme. For each stop, a picture taken while another widget has the focus is compared pixel by
 * pixel with one taken once the stop has it. A pixel counts when the two colours reach a contrast
 * of 3:1 or more, and enough such pixels must be found. Two further tests cover focus drawing: a
 * mouse click shows no ring until the keyboard attribute is set, and Tab on a page's only stop
 * leaves the ring visible.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QLineEdit>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "applied_window.hpp"
#include "gui/element.hpp"
#include "gui/qt/style.hpp"
#include "gui/theme.hpp"

namespace nelvi::gui::qt {
namespace {

using testing::Msg;

// The themes the first test goes through, applied in turn to the shared application.
constexpr ThemeName all_themes[] = {ThemeName::Light, ThemeName::Dark, ThemeName::CatppuccinMocha,
                                    ThemeName::Ferra};

// Written out here rather than taken from the theme code, so a fault there
// cannot hide itself.
double luminance(QRgb p) {
  // Converts an 8-bit sRGB channel to linear light: 0 maps to 0 and 255 maps to 1. Values up to
  // 0.04045 of full scale use the linear segment of the curve.
  auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  // The three weights add up to 1, so white has a luminance of 1 and black has 0.
  return 0.2126 * linear(qRed(p)) + 0.7152 * linear(qGreen(p)) + 0.0722 * linear(qBlue(p));
}

double contrast(QRgb a, QRgb b) {
  const double la = luminance(a), lb = luminance(b);
  // Ranges from 1 for two equal colours up to 21 for black against white: (1 + 0.05) / (0 + 0.05).
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Pixels whose colour the focus changes by at least 3:1, the contrast a focus
// indicator needs against what it is drawn on.
int strongly_changed(const QImage& focused, const QImage& unfocused) {
  int count = 0;
  // Only the area both pictures cover is compared, so two grabs of different sizes cannot index
  // out of range.
  for (int y = 0; y < std::min(focused.height(), unfocused.height()); ++y)
    for (int x = 0; x < std::min(focused.width(), unfocused.width()); ++x)
      count += contrast(focused.pixel(x, y), unfocused.pixel(x, y)) >= 3.0;
  return count;
}

class FocusDrawing : public testing::AppliedWindow {
 protected:
  FocusDrawing() : AppliedWindow(500, 800) {}
  // Themes are applied to the one application shared by the whole test program. Its style sheet
  // and palette are reset after this suite so that later suites start from the style's defaults.
  static void TearDownTestSuite() {
    testing::qt_app().setStyleSheet(QString());
    QApplication::setPalette(QApplication::style()->standardPalette());
  }
};

// Twelve tab stops in all: one input, four buttons, three checkboxes, two radios and two togglers.
// The count is asserted below.
Element<Msg> every_kind_of_stop() {
  auto box = [](const char* label, bool checked) {
    return checkbox<Msg>({.label = label, .checked = checked, .box_size = 17}, [](bool b) { return Msg(b); });
  };
  auto button_with = [](ButtonRole role, const char* label) {
    return button<Msg>({.padding = 10, .role = role}, text<Msg>({.content = label}), Msg(1));
  };
  return column<Msg>(
      {.spacing = 10, .padding = 10},
      {text_input<Msg>({.id = "input", .placeholder = "新任务...", .padding = 15},
                       [](std::string s) { return Msg(std::move(s)); }),
       button_with(ButtonRole::Text, "text"), button_with(ButtonRole::Primary, "primary"),
       button_with(ButtonRole::Danger, "danger"), box("", true), box("", false), box("label", true),
       radio<Msg>({.label = "chosen", .selected = true}, Msg(2)), radio<Msg>({.label = "other"}, Msg(3)),
       toggler<Msg>({.label = "on", .is_on = true}, [](bool b) { return Msg(b); }),
       toggler<Msg>({.label = "off"}, [](bool b) { return Msg(b); }),
       button_with(ButtonRole::Text, "elsewhere")});
}

// What a keyboard user sees: each stop given the focus by Tab, against the
// same stop while the focus is on another.
TEST_F(FocusDrawing, EveryKindOfTabStopShowsItsFocusInEveryTheme) {
  render(every_kind_of_stop());
  show();
  // The style draws a focus ring only with this attribute set, as the mouse-click test below
  // shows.
  window.setAttribute(Qt::WA_KeyboardFocusChange);  // as after a Tab press
  std::vector<QWidget*> stops;
  for (QWidget* w : window.findChildren<QWidget*>())
    if (w->focusPolicy() & Qt::TabFocus) stops.push_back(w);
  ASSERT_EQ(stops.size(), 12u);
  // The last stop found is not itself checked; it is where the focus is parked for each unfocused
  // picture.
  QWidget* elsewhere = stops.back();
  stops.pop_back();
  for (ThemeName name : all_themes) {
    const Theme& theme = Theme::builtin(name);
    SCOPED_TRACE(std::string(theme.display()));
    apply_theme(app, theme);
    for (QWidget* stop : stops) {
      const auto* button = qobject_cast<QAbstractButton*>(stop);
      // The input is the only stop that is not a button and has no text of its own.
      SCOPED_TRACE(button ? button->text().toStdString() : "input");
      elsewhere->setFocus(Qt::TabFocusReason);
      QCoreApplication::processEvents();
      const QImage unfocused = stop->grab().toImage();
      stop->setFocus(Qt::TabFocusReason);
      ASSERT_TRUE(stop->hasFocus());
      QCoreApplication::processEvents();
      // As an example, a stop of 100 by 30 pixels needs at least 3 × 30 / 2 = 45 strongly changed
      // pixels.
      const QImage focused = stop->grab().toImage();
      // At least a line along one and a half sides of the smaller extent.
      EXPECT_GE(strongly_changed(focused, unfocused), 3 * std::min(stop->width(), stop->height()) / 2);
    }
  }
}

TEST_F(FocusDrawing, AButtonClickedWithTheMouseShowsNoRingTillTheKeyboardMovesTheFocus) {
  apply_theme(app, Theme::builtin(ThemeName::Light));
  render(column<Msg>({}, {button<Msg>({.padding = 10}, text<Msg>({.content = "a"}), Msg(1)),
                          button<Msg>({.padding = 10}, text<Msg>({.content = "b"}), Msg(2))}));
  show();
  auto buttons = window.findChildren<QAbstractButton*>();
  ASSERT_EQ(buttons.size(), 2);
  // The focus starts on the other button, so this grab shows the first button without focus.
  buttons[1]->setFocus(Qt::MouseFocusReason);
  const QImage plain = buttons[0]->grab().toImage();
  buttons[0]->setFocus(Qt::MouseFocusReason);
  // The focus came from the mouse and the keyboard attribute is not set yet, so no pixel may
  // change strongly.
  EXPECT_EQ(strongly_changed(buttons[0]->grab().toImage(), plain), 0);
  window.setAttribute(Qt::WA_KeyboardFocusChange);
  // The same focus, now drawn as after a key press, must show a ring.
  EXPECT_GT(strongly_changed(buttons[0]->grab().toImage(), plain), 0);
}

// The donation page has one stop: Tab leaves the focus on it, and still
// shows it.
TEST_F(FocusDrawing, TabOnThePagesOnlyStopShowsItsRing) {
  apply_theme(app, Theme::builtin(ThemeName::Light));
  render(column<Msg>({}, {button<Msg>({.padding = 10}, text<Msg>({.content = "确定"}), Msg(1))}));
  show();
  auto* ok = window.findChild<QAbstractButton*>();
  ASSERT_TRUE(ok);
  ok->setFocus(Qt::MouseFocusReason);
  const QImage plain = ok->grab().toImage();
  // With one stop on the page, Tab has nowhere else to go and leaves the focus where it is.
  QTest::keyClick(ok, Qt::Key_Tab);
  ASSERT_TRUE(ok->hasFocus());
  EXPECT_GE(strongly_changed(ok->grab().toImage(), plain), 3 * std::min(ok->width(), ok->height()) / 2);
}

}  // namespace
}  // namespace nelvi::gui::qt
