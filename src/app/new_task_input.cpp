/*
 * Builds the new-task text input under the shared widget identifier, so a focus command sent to
 * that identifier reaches it on either page. Each edit becomes InputEdited holding the new text,
 * and submitting sends AddTask.
 */
#include "app/new_task_input.hpp"

#include "app/widget_ids.hpp"

namespace nelvi::app {

gui::Element<Message> new_task_input(const std::string& value) {
  return gui::text_input<Message>(
      {.id = new_task_input_id,
       .placeholder = "新任务...",
       .value = value,
       .size = 24,
       .padding = 15,
       .width = gui::fill,
       .align_x = gui::Alignment::Center,
       .accessible_name = "新任务"},
      [](std::string text) { return Message(InputEdited{std::move(text)}); }, Message(AddTask{}));
}

}  // namespace nelvi::app
