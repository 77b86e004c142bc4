#pragma once

#include "app/app_state.hpp"
#include "app/message.hpp"
#include "gui/element.hpp"

namespace nelvi::app {

// Three lines of thanks, the two pictures from the image directory, and "确定".
gui::Element<Message> donation_page(const LoadedState& state);

}  // namespace nelvi::app
