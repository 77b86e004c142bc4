/*
 * Renders the theme panel for each theme choice and checks the picker: the shown selection, its
 * fixed list of display names and its size. It also checks that choosing a name sends
 * ThemeSelected with the matching choice, and how the confirm button is styled.
 */
#include <gtest/gtest.h>

#include "view_test_support.hpp"

namespace nelvi::app::view_test {
namespace {

using tasks::ThemeChoice;

// Opens the panel on a loaded state with the given theme selected, so the picker starts at that
// theme.
gui::Node theme_page_of(ThemeChoice current) {
  auto state = loaded();
  state.show_theme_panel = true;
  state.selected_theme = current;
  return render(state);
}

TEST(ThemePage, PickerShowsTheDisplayNameOfTheCurrentTheme) {
  const std::pair<ThemeChoice, const char*> cases[] = {{ThemeChoice::Light, "浅色"},
                                                       {ThemeChoice::Dark, "深色"},
                                                       {ThemeChoice::CatppuccinMocha, "卡布奇诺抹茶"},
                                                       {ThemeChoice::Ferra, "锈色"}};
  for (const auto& [theme, shown] : cases) {
    const auto root = theme_page_of(theme);
    // The picker is found by its caption text rather than by an id.
    const auto* picker = gt::props<gui::ComboBox>(gt::find_by_text(root, "主题"));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->selected, shown);
    EXPECT_EQ(picker->options, (std::vector<std::string>{"浅色", "深色", "卡布奇诺抹茶", "锈色"}));
    EXPECT_EQ(picker->width, gui::Length(120));
    EXPECT_EQ(picker->padding, gui::Padding(5));
  }
}

TEST(ThemePage, ChoosingAThemeSendsIt) {
  const auto root = theme_page_of(ThemeChoice::Dark);
  // Choosing by display name must map back to the enum: "锈色" gives Ferra while Dark is current.
  const auto sent = gt::choose<Message>(gt::find_by_text(root, "主题"), "锈色");
  ASSERT_TRUE(sent && std::holds_alternative<ThemeSelected>(*sent));
  EXPECT_EQ(std::get_if<ThemeSelected>(&*sent)->theme, ThemeChoice::Ferra);
}

TEST(ThemePage, ConfirmIsPrimaryWithTheDefaultMargin) {
  const auto root = theme_page_of(ThemeChoice::Light);
  const auto* ok = button_labelled(root, "确定");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(gt::props<gui::Button>(ok)->role, gui::ButtonRole::Primary);
  EXPECT_EQ(gt::props<gui::Button>(ok)->padding, gui::Padding(5, 10));
}

}  // namespace
}  // namespace nelvi::app::view_test
