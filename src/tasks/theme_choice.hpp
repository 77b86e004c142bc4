/*
 * Names the themes a user can pick, lists them in a fixed order for iteration, and declares
 * mappings to names and, as an optional, back from a name.
 */
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace nelvi::tasks {

enum class ThemeChoice { Light, Dark, CatppuccinMocha, Ferra };

// Holds every enumerator in declaration order, so a new enumerator needs adding here with the size
// raised.
inline constexpr std::array<ThemeChoice, 4> all_theme_choices{
    ThemeChoice::Light, ThemeChoice::Dark, ThemeChoice::CatppuccinMocha, ThemeChoice::Ferra};

std::string_view stored_name(ThemeChoice);
// The name the theme picker shows.
std::string_view display_name(ThemeChoice);
std::optional<ThemeChoice> theme_choice_from_str(std::string_view name);

}  // namespace nelvi::tasks
