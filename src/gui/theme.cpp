/*
 * Derives a theme's colours from its five-colour palette and measures contrast between colours.
 * extend mixes the background towards the text colour for eight shades and makes strong, weak and
 * text forms of each accent. contrast_between works from sRGB decoding and relative luminance, and
 * it decides whether black or white reads better, whether a background is dark and which colour a
 * focus ring takes. The four built-in themes are built once, on first use.
 */
#include "gui/theme.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace nelvi::gui {
namespace {

// How far each background shade lies from the background towards the text.
// The last one is the colour of muted text (the empty-list message), so it
// keeps a readable contrast with the background in every theme.
constexpr std::array<float, 8> shade_steps{0.0f, 0.05f, 0.10f, 0.20f, 0.30f, 0.40f, 0.50f, 0.60f};

// Strong forms move away from the background by this much, weak forms this
// much towards it.
constexpr float strong_step = 0.15f;
constexpr float weak_step = 0.45f;

constexpr Color white = Color::rgb8(255, 255, 255);
constexpr Color black = Color::rgb8(0, 0, 0);

// Channels hold sRGB-encoded values; luminance needs them linear.
float linear(float encoded) {
  // This is the piecewise sRGB decoding, linear below the 0.04045 knee; for example, 0.5 decodes
  // to about 0.214.
  return encoded <= 0.04045f ? encoded / 12.92f : std::pow((encoded + 0.055f) / 1.055f, 2.4f);
}

// The weights add up to 1, so white has luminance 1 and black has 0.
float luminance(Color c) { return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b); }

Color readable_text_on(Color fill) {
  // A tie goes to white.
  return contrast_between(fill, white) >= contrast_between(fill, black) ? white : black;
}

bool is_dark(Color background) {
  // A background counts as dark when white contrasts with it more than black does. The Dark
  // theme's background has luminance near 0.014, which gives about 16.3 against white and 1.3
  // against black.
  return contrast_between(background, black) < contrast_between(background, white);
}

struct AccentForms {
  Color strong, weak, text;
};

AccentForms accent_forms(Color accent, Color background) {
  const Color away = is_dark(background) ? white : black;
  // Strong forms move towards white on a dark background and towards black on a light one, so they
  // always move away from it. Weak forms blend into the background itself.
  return {mix(accent, away, strong_step), mix(accent, background, weak_step), readable_text_on(accent)};
}

Theme make_theme(ThemeName name, Palette palette) { return {name, palette, extend(palette)}; }

std::array<Theme, 4> make_builtin_themes() {
  return {
      make_theme(ThemeName::Light, {.background = Color::rgb8(0xFF, 0xFF, 0xFF),
                                    .text = Color::rgb8(0x1F, 0x23, 0x28),
                                    .primary = Color::rgb8(0x4C, 0x6B, 0xD6),
                                    .success = Color::rgb8(0x12, 0x66, 0x4F),
                                    .danger = Color::rgb8(0xC3, 0x42, 0x3F)}),
      make_theme(ThemeName::Dark, {.background = Color::rgb8(0x20, 0x22, 0x25),
                                   .text = Color::rgb8(0xE6, 0xE6, 0xE6),
                                   .primary = Color::rgb8(0x7A, 0x96, 0xF0),
                                   .success = Color::rgb8(0x4C, 0xB3, 0x8A),
                                   .danger = Color::rgb8(0xE5, 0x62, 0x5E)}),
      make_theme(ThemeName::CatppuccinMocha, {.background = Color::rgb8(0x1E, 0x1E, 0x2E),
                                              .text = Color::rgb8(0xCD, 0xD6, 0xF4),
                                              .primary = Color::rgb8(0x89, 0xB4, 0xFA),
                                              .success = Color::rgb8(0xA6, 0xE3, 0xA1),
                                              .danger = Color::rgb8(0xF3, 0x8B, 0xA8)}),
      make_theme(ThemeName::Ferra, {.background = Color::rgb8(0x2B, 0x29, 0x2D),
                                    .text = Color::rgb8(0xFE, 0xCD, 0xB2),
                                    .primary = Color::rgb8(0xD1, 0xD1, 0xE0),
                                    .success = Color::rgb8(0xB1, 0xB6, 0x95),
                                    .danger = Color::rgb8(0xE0, 0x6B, 0x75)}),
  };
}

}  // namespace

float contrast_between(Color a, Color b) {
  // Values, not std::minmax: its pair of references would dangle.
  const float la = luminance(a), lb = luminance(b);
  // The lighter colour always goes on top, so the ratio is the same in either argument order and
  // never below 1.
  const float darker = std::min(la, lb), lighter = std::max(la, lb);
  return (lighter + 0.05f) / (darker + 0.05f);
}

Color focus_ring_on(const Theme& theme, Color surface) {
  // The candidates are tried in this order and the first reaching 3:1 wins. If none does, black or
  // white is used, whichever contrasts more, even if that is still below 3:1.
  for (Color candidate : {theme.palette.primary, theme.palette.background, theme.palette.text})
    if (contrast_between(candidate, surface) >= focus_ring_contrast) return candidate;
  return readable_text_on(surface);
}

ExtendedPalette extend(const Palette& palette) {
  ExtendedPalette e;
  // Both arrays hold eight entries, so every shade is filled. Shade 0, at step 0, is the
  // background itself, and the last lies 60% of the way towards the text colour.
  for (std::size_t i = 0; i < shade_steps.size(); ++i)
    e.background_shades[i] = mix(palette.background, palette.text, shade_steps[i]);
  const auto primary = accent_forms(palette.primary, palette.background);
  const auto danger = accent_forms(palette.danger, palette.background);
  const auto success = accent_forms(palette.success, palette.background);
  e.primary_strong = primary.strong;
  e.primary_weak = primary.weak;
  e.primary_text = primary.text;
  e.danger_strong = danger.strong;
  e.danger_weak = danger.weak;
  e.danger_text = danger.text;
  e.success_strong = success.strong;
  e.success_weak = success.weak;
  e.success_text = success.text;
  return e;
}

const Theme& Theme::builtin(ThemeName name) {
  // The themes are built on the first call. The index relies on the enum order Light, Dark,
  // CatppuccinMocha, Ferra matching the array, and any other value gets Light.
  static const std::array<Theme, 4> themes = make_builtin_themes();
  const auto index = static_cast<std::size_t>(name);
  return index < themes.size() ? themes[index] : themes.front();
}

std::string_view Theme::display() const {
  switch (name) {
    case ThemeName::Light:
      return "Light";
    case ThemeName::Dark:
      return "Dark";
    case ThemeName::CatppuccinMocha:
      return "Catppuccin Mocha";
    case ThemeName::Ferra:
      return "Ferra";
  }
  // This is reached only for a value outside the four enumerators, such as one cast from an
  // integer, and it matches builtin's fallback.
  return "Light";
}

}  // namespace nelvi::gui
