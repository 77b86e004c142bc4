/*
 * These tests check how the view picks a page when several page flags are set. Each page is told
 * apart by a text that only it shows. The editor wins over the theme panel, the theme panel over
 * the donation panel, and the donation panel over the main page. Closing the page on top reveals
 * the next one. The page frame tests check that every page sits in a centred column with spacing
 * 20: first a strip with a zero-high, full-width space in the translucent white style, then the
 * page container.
 */
#include <gtest/gtest.h>

#include "app/page_styles.hpp"
#include "view_test_support.hpp"

namespace nelvi::app::view_test {
namespace {

enum class Page { Main, Editor, Theme, Donation };

// Each page is told by a text only it shows.
Page page_of(const gui::Node& root) {
  if (gt::find_by_text(root, "重复")) return Page::Editor;
  if (gt::find_by_text(root, "主题设置")) return Page::Theme;
  if (gt::find_by_text(root, "感谢您的捐助，谢谢！")) return Page::Donation;
  if (gt::find_by_text(root, "所有任务")) return Page::Main;
  // ADD_FAILURE records the failure but lets the case loop go on; Main is returned only so the
  // function has a value.
  ADD_FAILURE() << "no page recognised";
  return Page::Main;
}

TEST(PageChoice, EditorBeforeThemeBeforeDonationBeforeMain) {
  struct Case {
    bool editor, theme, donation;
    Page shown;
  };
  // All eight combinations of the three flags.
  const Case cases[] = {
      {false, false, false, Page::Main},  {false, false, true, Page::Donation},
      {false, true, false, Page::Theme},  {false, true, true, Page::Theme},
      {true, false, false, Page::Editor}, {true, true, false, Page::Editor},
      {true, false, true, Page::Editor},  {true, true, true, Page::Editor},
  };
  for (const auto& c : cases) {
    auto state = loaded();
    state.show_task_editor = c.editor;
    state.show_theme_panel = c.theme;
    state.show_donation_panel = c.donation;
    EXPECT_EQ(page_of(render(state)), c.shown) << c.editor << c.theme << c.donation;
  }
}

TEST(PageChoice, ClosingThePageShownRevealsTheNext) {
  auto state = loaded();
  state.show_theme_panel = state.show_donation_panel = true;
  const auto theme = render(state);
  EXPECT_EQ(page_of(theme), Page::Theme);
  // Pressing the theme page's button is expected to give CloseThemePanel.
  const auto close = gt::press<Message>(button_labelled(theme, "确定"));
  ASSERT_TRUE(close && std::holds_alternative<CloseThemePanel>(*close));
  // No update runs here, so the flag is cleared by hand, as handling that message would clear it.
  state.show_theme_panel = false;
  EXPECT_EQ(page_of(render(state)), Page::Donation);
}

// Every page starts under a zero-high translucent strip; the column's
// spacing of 20 puts the page container 20 below the top edge.
TEST(PageFrame, StripThenPageContainer) {
  struct Case {
    const char* name;
    void (*open)(LoadedState&);
    gui::Length page_width;
  };
  const Case cases[] = {
      {"editor", [](LoadedState& s) { s.show_task_editor = true; }, gui::fill},
      {"theme", [](LoadedState& s) { s.show_theme_panel = true; }, gui::fill},
      {"donation", [](LoadedState& s) { s.show_donation_panel = true; }, gui::shrink},
  };
  for (const auto& c : cases) {
    auto state = loaded();
    c.open(state);
    const auto root = render(state);
    const auto& column = root.children.at(0);
    const auto* props = gt::props<gui::Column>(&column);
    ASSERT_NE(props, nullptr) << c.name;
    EXPECT_EQ(props->spacing, 20) << c.name;
    EXPECT_EQ(props->align_x, gui::Alignment::Center) << c.name;
    ASSERT_EQ(column.children.size(), 2u) << c.name;

    const auto* strip = gt::props<gui::Container>(&column.children[0]);
    ASSERT_NE(strip, nullptr) << c.name;
    EXPECT_EQ(strip->style, &translucent_white_style) << c.name;
    // The strip's only visible part is a space of height 0.
    const auto* space = gt::props<gui::Space>(&column.children[0].children.at(0));
    ASSERT_NE(space, nullptr) << c.name;
    EXPECT_EQ(space->height, gui::Length(0)) << c.name;
    EXPECT_EQ(space->width, gui::fill) << c.name;

    EXPECT_EQ(gt::props<gui::Container>(&column.children[1])->width, c.page_width) << c.name;
  }
}

TEST(PageFrame, StripIsWhiteAtSixtyPercentInEveryTheme) {
  for (auto name : {gui::ThemeName::Light, gui::ThemeName::Dark}) {
    const auto style = translucent_white_style(gui::Theme::builtin(name));
    // Plain white at 0.6 alpha, the same for the light and dark themes, so the style ignores the
    // theme it is given.
    EXPECT_EQ(style.background, (gui::Color{1, 1, 1, 0.6f}));
    EXPECT_FALSE(style.text_color);
    EXPECT_EQ(style.border_width, 0);
    EXPECT_EQ(style.border_radius, 0);
    EXPECT_FALSE(style.shadow);
  }
}

}  // namespace
}  // namespace nelvi::app::view_test
