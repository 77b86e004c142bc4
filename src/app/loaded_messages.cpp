#include "app/loaded_messages.hpp"

#include <utility>

#include "app/add_task.hpp"
#include "app/editor_choices.hpp"
#include "app/save_rule.hpp"
#include "app/task_row_update.hpp"
#include "app/utc8_calendar.hpp"
#include "app/widget_ids.hpp"

namespace nelvi::app {
namespace {

using FollowUp = gui::Command<Message>;

struct LoadedHandler {
  LoadedState& s;
  const Environment& env;

  // The load has been handled already; a second result is dropped.
  FollowUp operator()(const StateLoaded&) const { return FollowUp::none(); }
  FollowUp operator()(const StateSaved& m) const {
    note_save_finished(s, m.result, env);
    return FollowUp::none();
  }
  FollowUp operator()(const CloseRequested&) const {
    note_close_requested(s);
    return FollowUp::none();
  }
  FollowUp operator()(InputEdited& m) const {
    s.input_value = std::move(m.text);
    return FollowUp::none();
  }
  FollowUp operator()(const ThemeSelected& m) const {
    s.selected_theme = m.theme;
    return FollowUp::none();
  }
  FollowUp operator()(const FilterSelected& m) const {
    s.filter = m.filter;
    return FollowUp::none();
  }
  FollowUp operator()(const AddTask&) const {
    add_task(s, utc8_now(env.now()));
    return focus_new_task_input();
  }

  // The task editor shares the new-task input, so opening it focuses that
  // input; the theme and donation pages have no input to focus.
  FollowUp operator()(const OpenTaskEditor&) const {
    s.show_task_editor = true;
    return focus_new_task_input();
  }
  FollowUp operator()(const OpenThemePanel&) const {
    s.show_theme_panel = true;
    return FollowUp::none();
  }
  FollowUp operator()(const OpenDonationPanel&) const {
    s.show_donation_panel = true;
    return FollowUp::none();
  }
  // Back on the main page the new-task input takes the keys again.
  FollowUp operator()(const CloseTaskEditor&) const { return close(s.show_task_editor); }
  FollowUp operator()(const CloseThemePanel&) const { return close(s.show_theme_panel); }
  FollowUp operator()(const CloseDonationPanel&) const { return close(s.show_donation_panel); }

  FollowUp operator()(ForTask& m) const {
    return handle_task_message(s.tasks, m.index, std::move(m.message));
  }

  // The task editor's choices.
  template <class Choice>
  FollowUp operator()(const Choice& m) const {
    apply_editor_choice(s, m);
    return FollowUp::none();
  }

  static FollowUp close(bool& page_flag) {
    page_flag = false;
    return focus_new_task_input();
  }
};

}  // namespace

gui::Command<Message> handle_loaded_message(LoadedState& state, Message message, const Environment& env) {
  return std::visit(LoadedHandler{state, env}, message);
}

}  // namespace nelvi::app
