/*
 * Declares one apply_editor_choice overload for each task-editor message, so the update can pick
 * the handler by the message's type through overload resolution.
 */
#pragma once

#include "app/app_state.hpp"
#include "app/message.hpp"

namespace nelvi::app {

// The task editor's messages: each sets one choice to the value it carries.
void apply_editor_choice(LoadedState& state, const RepeatToggled& message);
void apply_editor_choice(LoadedState& state, const RepeatTypeSelected& message);
// Switching it on sets all seven weekdays. Switching it off changes only every_day.
void apply_editor_choice(LoadedState& state, const EveryDayToggled& message);
// Each weekday overload both sets its flag and adds or removes that day in days_of_week. Clearing
// any of them also clears every_day.
void apply_editor_choice(LoadedState& state, const MondayToggled& message);
void apply_editor_choice(LoadedState& state, const TuesdayToggled& message);
void apply_editor_choice(LoadedState& state, const WednesdayToggled& message);
void apply_editor_choice(LoadedState& state, const ThursdayToggled& message);
void apply_editor_choice(LoadedState& state, const FridayToggled& message);
void apply_editor_choice(LoadedState& state, const SaturdayToggled& message);
void apply_editor_choice(LoadedState& state, const SundayToggled& message);
void apply_editor_choice(LoadedState& state, const LastDayOfMonthToggled& message);
// Recorded only. The day joins the days_of_month set when add_task runs.
void apply_editor_choice(LoadedState& state, const MonthlyDaySelected& message);
void apply_editor_choice(LoadedState& state, const YearlyMonthSelected& message);
void apply_editor_choice(LoadedState& state, const YearlyMonthDaySelected& message);
void apply_editor_choice(LoadedState& state, const ExecMonthSelected& message);
// Stored as chosen. add_task moves a day the month lacks to that month's last day.
void apply_editor_choice(LoadedState& state, const ExecMonthDaySelected& message);
void apply_editor_choice(LoadedState& state, const ReminderToggled& message);
void apply_editor_choice(LoadedState& state, const RemindHourSelected& message);
void apply_editor_choice(LoadedState& state, const RemindMinuteSelected& message);

}  // namespace nelvi::app
