// Stored names of the enumerations, in both directions.
#include "tasks/filter.hpp"
#include "tasks/repeat_type.hpp"
#include "tasks/theme_choice.hpp"

namespace nelvi::tasks {

// Each stored_name writes the exact text that its matching *_from_str reads back, so the two lists
// must change together.
std::string_view stored_name(RepeatType t) {
  switch (t) {
    case RepeatType::week:
      return "week";
    case RepeatType::month:
      return "month";
    case RepeatType::year:
      return "year";
  }
  // Reached only for a value outside the named members, such as one cast from an integer; the
  // first member's name is written instead.
  return "week";
}

// Matching is exact and case sensitive, so "Week" or " week" gives nothing.
std::optional<RepeatType> repeat_type_from_str(std::string_view name) {
  if (name == "week") return RepeatType::week;
  if (name == "month") return RepeatType::month;
  if (name == "year") return RepeatType::year;
  return std::nullopt;
}

std::string_view stored_name(Filter f) {
  switch (f) {
    case Filter::All:
      return "All";
    case Filter::Active:
      return "Active";
    case Filter::Completed:
      return "Completed";
  }
  return "All";
}

// Unlike repeat types, filter names are stored capitalised, spelled like the enumerators.
std::optional<Filter> filter_from_str(std::string_view name) {
  if (name == "All") return Filter::All;
  if (name == "Active") return Filter::Active;
  if (name == "Completed") return Filter::Completed;
  return std::nullopt;
}

std::string_view stored_name(ThemeChoice t) {
  switch (t) {
    case ThemeChoice::Light:
      return "Light";
    case ThemeChoice::Dark:
      return "Dark";
    case ThemeChoice::CatppuccinMocha:
      return "CatppuccinMocha";
    case ThemeChoice::Ferra:
      return "Ferra";
  }
  return "Light";
}

// These labels are for display only: theme_choice_from_str reads back only the stored names, never
// these.
std::string_view display_name(ThemeChoice t) {
  switch (t) {
    case ThemeChoice::Light:
      return "浅色";
    case ThemeChoice::Dark:
      return "深色";
    case ThemeChoice::CatppuccinMocha:
      return "卡布奇诺抹茶";
    case ThemeChoice::Ferra:
      return "锈色";
  }
  // A value outside the named members shows as the Light label, the same fallback stored_name
  // uses.
  return "浅色";
}

std::optional<ThemeChoice> theme_choice_from_str(std::string_view name) {
  if (name == "Light") return ThemeChoice::Light;
  if (name == "Dark") return ThemeChoice::Dark;
  if (name == "CatppuccinMocha") return ThemeChoice::CatppuccinMocha;
  if (name == "Ferra") return ThemeChoice::Ferra;
  return std::nullopt;
}

}  // namespace nelvi::tasks
