#pragma once

#include "app/app_state.hpp"
#include "app/message.hpp"
#include "gui/element.hpp"

namespace nelvi::app {

// "主题设置" with the theme picker, and "确定" to close the page.
gui::Element<Message> theme_page(const LoadedState& state);

}  // namespace nelvi::app
