#pragma once

#include "gui/theme.hpp"
#include "gui/widgets.hpp"

// Styles that more than one page uses.
namespace nelvi::app {

// The colour of the empty-list message: the theme's strongest background shade.
gui::Color empty_message_text_style(const gui::Theme& theme);

// White at 60 % opacity, no border, no shadow; the same in every theme.
gui::ContainerStyle translucent_white_style(const gui::Theme& theme);

}  // namespace nelvi::app
