/*
 * Tests that applying a built-in theme recolours the application palette, the buttons of each role
 * and the checked indicators, judged by grabbing widgets to images and sampling their pixels. Each
 * test shares one QApplication from testing::qt_app, calls apply before it builds or grabs
 * widgets, and compares colours within a small tolerance. Tests that loop do so over every
 * built-in theme. After the suite, the style sheet and palette go back to the style's defaults.
 */
#include "gui/qt/style.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "gui/qt/qt_app.hpp"

namespace nelvi::gui::qt {
namespace {

// The four built-in themes that each looping test checks, in turn.
constexpr ThemeName all_themes[] = {ThemeName::Light, ThemeName::Dark, ThemeName::CatppuccinMocha,
                                    ThemeName::Ferra};

class StyleTest : public ::testing::Test {
 protected:
  // qt_app hands back a reference, so the static pointer stays valid for the whole suite.
  static void SetUpTestSuite() { app_ = &testing::qt_app(); }
  // Leave no theme behind for the suites that run after this one.
  static void TearDownTestSuite() {
    // An empty style sheet and the style's standard palette undo what apply_theme set.
    app_->setStyleSheet(QString());
    QApplication::setPalette(QApplication::style()->standardPalette());
  }

  static void apply(ThemeName name) { apply_theme(*app_, Theme::builtin(name)); }

  static QApplication* app_;
};
QApplication* StyleTest::app_ = nullptr;

// Compares red, green and blue but not alpha, each within the tolerance: with 2, (100,100,100)
// matches (102,98,101) but not (103,100,100).
bool close_to(QColor a, QColor b, int tolerance = 2) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

// The hex name of the colour, for failure messages.
std::string describe(QColor c) { return c.name().toStdString(); }

// Samples the middle pixel of a fresh grab, which is (40,16) for the 80 by 32 buttons below.
QColor centre_of(QWidget& widget) {
  const QImage image = widget.grab().toImage();
  return image.pixelColor(image.width() / 2, image.height() / 2);
}

// Counts every pixel within 6 per channel of the colour. This is looser than close_to's default of
// 2, so edge pixels of an indicator also count.
int pixels_close_to(QWidget& widget, QColor colour) {
  const QImage image = widget.grab().toImage();
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += close_to(image.pixelColor(x, y), colour, 6);
  return count;
}

// The size is fixed so that the sampled pixel (40,16) is the button's centre.
std::unique_ptr<QPushButton> role_button(ButtonRole role) {
  auto button = std::make_unique<QPushButton>();
  set_button_role(*button, role);
  button->setFixedSize(80, 32);
  return button;
}

TEST_F(StyleTest, PaletteFollowsTheTheme) {
  for (ThemeName name : all_themes) {
    const Theme& theme = Theme::builtin(name);
    SCOPED_TRACE(std::string(theme.display()));
    apply(name);
    const QPalette palette = QApplication::palette();
    EXPECT_EQ(palette.color(QPalette::Window), to_qcolor(theme.palette.background));
    EXPECT_EQ(palette.color(QPalette::WindowText), to_qcolor(theme.palette.text));
    EXPECT_EQ(palette.color(QPalette::Highlight), to_qcolor(theme.palette.primary));
    EXPECT_EQ(palette.color(QPalette::HighlightedText), to_qcolor(theme.extended.primary_text));
    QWidget widget;
    // A widget made after apply must start with the themed palette too, not only the application.
    EXPECT_EQ(widget.palette().color(QPalette::Window), to_qcolor(theme.palette.background));
  }
}

TEST_F(StyleTest, ToQColorKeepsChannelsAndClampsStrayValues) {
  EXPECT_EQ(to_qcolor(Color::rgb8(0x89, 0xB4, 0xFA)), QColor(0x89, 0xB4, 0xFA));
  // Channels are floats from 0 to 1: 0.6 times 255 is 153.
  EXPECT_EQ(to_qcolor(Color{1, 1, 1, 0.6f}).alpha(), 153);
  // Out-of-range channels clamp: 1.5 gives 1 and -0.2 gives 0.
  EXPECT_EQ(to_qcolor(Color{1.5f, -0.2f, 0.5f, 1}), QColor::fromRgbF(1, 0, 0.5f, 1));
}

TEST_F(StyleTest, RoleButtonsFillWithTheirColour) {
  // Each role paired with the theme colour its centre must show.
  const std::pair<ButtonRole, std::function<Color(const Theme&)>> cases[] = {
      {ButtonRole::Primary, [](const Theme& t) { return t.palette.primary; }},
      {ButtonRole::Danger, [](const Theme& t) { return t.palette.danger; }},
      {ButtonRole::Secondary, [](const Theme& t) { return t.extended.background_shades[2]; }},
      // Only the content of a text button shows: the window shows through.
      {ButtonRole::Text, [](const Theme& t) { return t.palette.background; }},
  };
  for (ThemeName name : all_themes) {
    const Theme& theme = Theme::builtin(name);
    apply(name);
    for (const auto& [role, expected] : cases) {
      QWidget window;
      // The window paints the theme background, so a button that draws no fill shows that colour.
      window.setAutoFillBackground(true);
      auto button = role_button(role);
      button->setParent(&window);
      window.resize(button->size());
      // The button fills the resized window, so (40,16) is its centre.
      const QColor centre = window.grab().toImage().pixelColor(40, 16);
      EXPECT_TRUE(close_to(centre, to_qcolor(expected(theme))))
          << theme.display() << " " << role_name(role) << ": " << describe(centre);
    }
  }
}

TEST_F(StyleTest, SwitchingThemeRecoloursLiveWidgets) {
  apply(ThemeName::Light);
  // The same live button is grabbed before and after the theme switch: apply must recolour widgets
  // that already exist.
  auto button = role_button(ButtonRole::Primary);
  button->show();
  const QColor light = centre_of(*button);
  EXPECT_TRUE(close_to(light, to_qcolor(Theme::builtin(ThemeName::Light).palette.primary)))
      << describe(light);

  apply(ThemeName::CatppuccinMocha);
  const QColor mocha = centre_of(*button);
  EXPECT_TRUE(close_to(mocha, to_qcolor(Theme::builtin(ThemeName::CatppuccinMocha).palette.primary)))
      << describe(mocha);
}

TEST_F(StyleTest, ChangingARoleRepolishesTheButton) {
  apply(ThemeName::Dark);
  const Theme& dark = Theme::builtin(ThemeName::Dark);
  auto button = role_button(ButtonRole::Primary);
  button->show();
  // ASSERT stops the test if the starting colour is already wrong, so the role change is judged
  // from a known state.
  ASSERT_TRUE(close_to(centre_of(*button), to_qcolor(dark.palette.primary)));
  set_button_role(*button, ButtonRole::Danger);
  EXPECT_TRUE(close_to(centre_of(*button), to_qcolor(dark.palette.danger))) << describe(centre_of(*button));
}

TEST_F(StyleTest, CheckedIndicatorsShowThePrimaryColour) {
  // The second style sheet is how a box of its own size is asked for.
  const QString sheets[] = {QString(), QStringLiteral("QCheckBox::indicator { width: 17px; height: 17px; }")};
  for (ThemeName name : all_themes) {
    const Theme& theme = Theme::builtin(name);
    SCOPED_TRACE(std::string(theme.display()));
    apply(name);
    const QColor primary = to_qcolor(theme.palette.primary);
    for (const QString& sheet : sheets) {
      QCheckBox box;
      box.setStyleSheet(sheet);
      // An unchecked indicator shows no primary pixels. A checked box must show more than 60 of
      // them, with either sheet.
      EXPECT_EQ(pixels_close_to(box, primary), 0);
      box.setChecked(true);
      EXPECT_GT(pixels_close_to(box, primary), 60) << sheet.toStdString();
    }
    QRadioButton radio;
    EXPECT_EQ(pixels_close_to(radio, primary), 0);
    radio.setChecked(true);
    // A radio dot is smaller, so 20 pixels are enough.
    EXPECT_GT(pixels_close_to(radio, primary), 20);
  }
}

// The backend gives each button its role before its font and padding, and
// changes the role of a live button (the filter buttons).
TEST_F(StyleTest, ButtonsKeepTheirOwnFontAndPadding) {
  // Font and padding are set after the role, in the order the comment above gives, and then the
  // role changes again.
  apply(ThemeName::Light);
  auto button = std::make_unique<QPushButton>("OK");
  set_button_role(*button, ButtonRole::Primary);
  QFont font = button->font();
  font.setPixelSize(30);
  button->setFont(font);
  button->setStyleSheet("padding: 20px");
  button->show();
  EXPECT_EQ(button->font().pixelSize(), 30);
  // At least the 30-pixel font plus 20 pixels of padding above and below: 70.
  EXPECT_GE(button->sizeHint().height(), 30 + 2 * 20);

  set_button_role(*button, ButtonRole::Text);
  EXPECT_EQ(button->font().pixelSize(), 30);
  EXPECT_GE(button->sizeHint().height(), 30 + 2 * 20);
}

}  // namespace
}  // namespace nelvi::gui::qt
