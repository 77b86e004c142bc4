/*
 * Two style callbacks: the first follows the theme, the second ignores its theme argument.
 */
#include "app/page_styles.hpp"

namespace nelvi::app {

gui::Color empty_message_text_style(const gui::Theme& theme) { return theme.strongest_background(); }

gui::ContainerStyle translucent_white_style(const gui::Theme&) {
  return {.background = gui::Color{1.0f, 1.0f, 1.0f, 0.6f}};
}

}  // namespace nelvi::app
