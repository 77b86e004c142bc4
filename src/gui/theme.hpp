#pragma once

#include <array>
#include <string_view>

#include "gui/color.hpp"

namespace nelvi::gui {

enum class ThemeName { Light, Dark, CatppuccinMocha, Ferra };

struct Palette {
  Color background;
  Color text;
  Color primary;
  Color success;
  Color danger;
  friend constexpr bool operator==(const Palette&, const Palette&) = default;
};

// Colours derived from a palette for widget states and surfaces.
struct ExtendedPalette {
  // From the base background (weakest) to the strongest shade.
  std::array<Color, 8> background_shades{};
  Color primary_strong, primary_weak, primary_text;
  Color danger_strong, danger_weak, danger_text;
  Color success_strong, success_weak, success_text;
  friend constexpr bool operator==(const ExtendedPalette&, const ExtendedPalette&) = default;
};

struct Theme {
  ThemeName name = ThemeName::Light;
  Palette palette;
  ExtendedPalette extended;

  // The four built-in themes.
  static const Theme& builtin(ThemeName name);
  std::string_view display() const;

  const Color& strongest_background() const { return extended.background_shades.back(); }
  friend bool operator==(const Theme& a, const Theme& b) { return a.name == b.name; }
};

// Derives the extended palette: background shades mixed towards the text
// colour, and stronger and weaker forms of the accent colours.
ExtendedPalette extend(const Palette& palette);

using ColorFn = Color (*)(const Theme&);

// The contrast ratio of two opaque colours as WCAG defines it, from 1 (the
// same) to 21 (black on white).
float contrast_between(Color a, Color b);

// What a focus ring needs against the colour it is drawn on to be seen.
inline constexpr float focus_ring_contrast = 3.0f;

// The colour of a focus ring drawn on `surface`: the primary colour, or
// where that does not stand out from the surface (a primary button) the
// background, else the text colour.
Color focus_ring_on(const Theme& theme, Color surface);

}  // namespace nelvi::gui
