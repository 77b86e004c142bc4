/*
 * Declares the radio for one repeat kind. It is shown selected when `current` equals `value`, and
 * it sends that kind when pressed.
 */
#pragma once

#include <optional>
#include <string>

#include "app/message.hpp"
#include "gui/element.hpp"
#include "tasks/repeat_type.hpp"

namespace nelvi::app {

gui::Element<Message> repeat_type_radio(const std::string& label, tasks::RepeatType value,
                                        std::optional<tasks::RepeatType> current);

}  // namespace nelvi::app
