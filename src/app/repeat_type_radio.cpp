/*
 * Builds one repeat-kind radio button; pressing it sends RepeatTypeSelected with its own kind.
 */
#include "app/repeat_type_radio.hpp"

namespace nelvi::app {

gui::Element<Message> repeat_type_radio(const std::string& label, tasks::RepeatType value,
                                        std::optional<tasks::RepeatType> current) {
  // An empty `current` compares unequal to every kind, so with no kind chosen no radio is shown
  // selected.
  return gui::radio<Message>({.label = label, .selected = current == value},
                             Message(RepeatTypeSelected{value}));
}

}  // namespace nelvi::app
