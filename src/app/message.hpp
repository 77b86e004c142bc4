/*
 * Defines every event as a small plain struct and gathers them into two std::variant types:
 * TaskMessage for one row and Message for the whole application. Row events reach the update
 * wrapped in ForTask together with the row's position. Page openings and closings carry no data.
 * Each editor toggle carries the new boolean, and each picker carries the chosen number as a
 * std::uint8_t. Any type added to Message must also be handled by every visitor of it; in the
 * loaded handler, a type with no overload of its own falls to the editor-choice template.
 */
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "tasks/filter.hpp"
#include "tasks/repeat_type.hpp"
#include "tasks/storage_results.hpp"
#include "tasks/theme_choice.hpp"

namespace nelvi::app {

// Events of one task row; they reach the update inside ForTask.
namespace row {
// Carries the value to set, not a flip, so a repeated event leaves the task the same.
struct SetCompleted {
  bool completed;
};
struct BeginEdit {};
struct EditText {
  std::string text;
};
struct EndEdit {};
struct Remove {};
struct MoveUp {};
struct MoveDown {};
}  // namespace row

using TaskMessage = std::variant<row::SetCompleted, row::BeginEdit, row::EditText, row::EndEdit, row::Remove,
                                 row::MoveUp, row::MoveDown>;

struct StateLoaded {
  tasks::LoadOutcome result;
};
struct StateSaved {
  tasks::SaveResult result;
};
struct InputEdited {
  std::string text;
};
struct ThemeSelected {
  tasks::ThemeChoice theme;
};
struct OpenTaskEditor {};
struct AddTask {};
struct CloseTaskEditor {};
struct OpenThemePanel {};
struct CloseThemePanel {};
struct OpenDonationPanel {};
struct CloseDonationPanel {};
struct FilterSelected {
  tasks::Filter filter;
};
// A row event, with the task's position in the full task list.
struct ForTask {
  // A position in the full list, so a filtered view's row numbers cannot be used here.
  std::uint64_t index;
  TaskMessage message;
};
struct RepeatToggled {
  bool on;
};
struct RepeatTypeSelected {
  tasks::RepeatType type;
};
// Kept apart from the seven weekday toggles, which have their own messages below.
struct EveryDayToggled {
  bool on;
};
struct MondayToggled {
  bool on;
};
struct TuesdayToggled {
  bool on;
};
struct WednesdayToggled {
  bool on;
};
struct ThursdayToggled {
  bool on;
};
struct FridayToggled {
  bool on;
};
struct SaturdayToggled {
  bool on;
};
struct SundayToggled {
  bool on;
};
struct LastDayOfMonthToggled {
  bool on;
};
// Each picker message carries the number chosen from the matching option list in the state.
struct MonthlyDaySelected {
  std::uint8_t day;
};
struct YearlyMonthSelected {
  std::uint8_t month;
};
struct YearlyMonthDaySelected {
  std::uint8_t day;
};
struct ExecMonthSelected {
  std::uint8_t month;
};
struct ExecMonthDaySelected {
  std::uint8_t day;
};
struct ReminderToggled {
  bool on;
};
struct RemindHourSelected {
  std::uint8_t hour;
};
struct RemindMinuteSelected {
  std::uint8_t minute;
};
// The window was closed; the program ends once its running save has reported.
struct CloseRequested {};

// Every event that reaches the application state.
using Message =
    std::variant<StateLoaded, StateSaved, InputEdited, ThemeSelected, OpenTaskEditor, AddTask,
                 CloseTaskEditor, OpenThemePanel, CloseThemePanel, OpenDonationPanel, CloseDonationPanel,
                 FilterSelected, ForTask, RepeatToggled, RepeatTypeSelected, EveryDayToggled, MondayToggled,
                 TuesdayToggled, WednesdayToggled, ThursdayToggled, FridayToggled, SaturdayToggled,
                 SundayToggled, LastDayOfMonthToggled, MonthlyDaySelected, YearlyMonthSelected,
                 YearlyMonthDaySelected, ExecMonthSelected, ExecMonthDaySelected, ReminderToggled,
                 RemindHourSelected, RemindMinuteSelected, CloseRequested>;

}  // namespace nelvi::app
