/*
 * Tests of the built-in themes. The published schemes must keep their exact colours, and every
 * theme must meet readability rules. These rules are checked with this file's own sRGB
 * linearisation, relative luminance and contrast ratio, plus a plain Euclidean distance between
 * channel triples. Each test reads a theme through Theme::builtin, looking at its palette and its
 * extended palette. extend derives the extended palette from a palette, and focus_ring_on chooses
 * a ring colour for a given surface. Most readability checks require a contrast ratio of at least
 * 3.0.
 */
#include "gui/theme.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <utility>

namespace nelvi::gui {
namespace {

// Every theme-wide test loops over this list, so a built-in theme left out of it is not checked.
constexpr ThemeName all_themes[] = {ThemeName::Light, ThemeName::Dark, ThemeName::CatppuccinMocha,
                                    ThemeName::Ferra};

// Written out here rather than shared with the theme code, so a fault in the
// theme's own arithmetic cannot hide itself.
double to_linear(float encoded) {
  // The sRGB transfer curve: linear below 0.04045, a 2.4 power above it. For example, 0.5 becomes
  // ((0.5 + 0.055) / 1.055)^2.4, which is about 0.214.
  return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}
double relative_luminance(Color c) {
  // The three weights sum to 1, so white has luminance 1 and black has 0.
  return 0.2126 * to_linear(c.r) + 0.7152 * to_linear(c.g) + 0.0722 * to_linear(c.b);
}
double contrast_ratio(Color a, Color b) {
  const double la = relative_luminance(a), lb = relative_luminance(b);
  // The brighter colour's luminance always goes on top, so the ratio runs from 1 (identical
  // colours) to 21 (white on black: 1.05 / 0.05).
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
double distance(Color a, Color b) {
  // A straight-line distance between channel triples, not a perceptual one. It is used only to
  // compare which of two colours lies nearer to a third.
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

std::string hex(Color c) {
  char out[8];
  // Each channel is scaled to 0–255 and rounded. Two colours therefore print alike when every
  // channel rounds to the same byte.
  auto byte = [](float v) { return static_cast<int>(std::lround(v * 255)); };
  // Uppercase #RRGGBB, the form the expected strings in the tables use.
  std::snprintf(out, sizeof out, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
  return out;
}

struct PublishedColours {
  ThemeName name;
  const char *background, *text, *primary, *success, *danger;
};

TEST(Theme, PublishedSchemesKeepTheirColours) {
  const PublishedColours cases[] = {
      {ThemeName::CatppuccinMocha, "#1E1E2E", "#CDD6F4", "#89B4FA", "#A6E3A1", "#F38BA8"},
      {ThemeName::Ferra, "#2B292D", "#FECDB2", "#D1D1E0", "#B1B695", "#E06B75"},
  };
  for (const auto& c : cases) {
    // The check compares hex strings rather than floats, so a scheme keeps its colours as long as
    // each channel rounds to the published byte.
    const Palette& p = Theme::builtin(c.name).palette;
    SCOPED_TRACE(std::string(Theme::builtin(c.name).display()));
    EXPECT_EQ(hex(p.background), c.background);
    EXPECT_EQ(hex(p.text), c.text);
    EXPECT_EQ(hex(p.primary), c.primary);
    EXPECT_EQ(hex(p.success), c.success);
    EXPECT_EQ(hex(p.danger), c.danger);
  }
}

TEST(Theme, BuiltinsAreNamedAndDisplayed) {
  const std::pair<ThemeName, std::string_view> cases[] = {
      {ThemeName::Light, "Light"},
      {ThemeName::Dark, "Dark"},
      {ThemeName::CatppuccinMocha, "Catppuccin Mocha"},
      {ThemeName::Ferra, "Ferra"},
  };
  for (const auto& [name, display] : cases) {
    EXPECT_EQ(Theme::builtin(name).name, name);
    EXPECT_EQ(Theme::builtin(name).display(), display);
  }
}

TEST(Theme, BuiltinsCarryTheirExtendedPalette) {
  for (ThemeName name : all_themes) {
    const Theme& t = Theme::builtin(name);
    // The stored extended palette must equal what extend computes now from the theme's own
    // palette.
    EXPECT_EQ(t.extended, extend(t.palette)) << t.display();
  }
}

TEST(Theme, ShadesRunFromTheBackgroundTowardsTheText) {
  for (ThemeName name : all_themes) {
    const Theme& t = Theme::builtin(name);
    SCOPED_TRACE(std::string(t.display()));
    const auto& shades = t.extended.background_shades;
    // Shade 0 is the background itself. Each later shade must be strictly further from the
    // background and strictly nearer the text than the shade before it.
    EXPECT_EQ(shades.front(), t.palette.background);
    for (std::size_t i = 1; i < shades.size(); ++i) {
      EXPECT_GT(distance(shades[i], t.palette.background), distance(shades[i - 1], t.palette.background))
          << "shade " << i;
      EXPECT_LT(distance(shades[i], t.palette.text), distance(shades[i - 1], t.palette.text))
          << "shade " << i;
    }
    // strongest_background must return a reference to the last shade itself, so the test compares
    // addresses rather than colours.
    EXPECT_EQ(&t.strongest_background(), &shades.back());
  }
}

TEST(Theme, StrongestShadeReadsAsTextOnTheBackground) {
  for (ThemeName name : all_themes) {
    const Theme& t = Theme::builtin(name);
    EXPECT_GE(contrast_ratio(t.strongest_background(), t.palette.background), 3.0) << t.display();
  }
}

TEST(Theme, TextOnFilledAccentsIsReadable) {
  for (ThemeName name : all_themes) {
    const Theme& t = Theme::builtin(name);
    SCOPED_TRACE(std::string(t.display()));
    const auto& e = t.extended;
    // Text must be readable on both the base and the strong fill of primary and danger. Success is
    // checked on its base fill only.
    EXPECT_GE(contrast_ratio(e.primary_text, t.palette.primary), 3.0);
    EXPECT_GE(contrast_ratio(e.primary_text, e.primary_strong), 3.0);
    EXPECT_GE(contrast_ratio(e.danger_text, t.palette.danger), 3.0);
    EXPECT_GE(contrast_ratio(e.danger_text, e.danger_strong), 3.0);
    EXPECT_GE(contrast_ratio(e.success_text, t.palette.success), 3.0);
  }
}

TEST(Theme, AccentFormsLeaveAndApproachTheBackground) {
  for (ThemeName name : all_themes) {
    const Theme& t = Theme::builtin(name);
    SCOPED_TRACE(std::string(t.display()));
    const Color bg = t.palette.background;
    const auto& e = t.extended;
    const std::tuple<Color, Color, Color> accents[] = {
        {t.palette.primary, e.primary_strong, e.primary_weak},
        {t.palette.danger, e.danger_strong, e.danger_weak},
        {t.palette.success, e.success_strong, e.success_weak},
    };
    for (const auto& [base, strong, weak] : accents) {
      // The strong form must contrast more with the background than the base does, and the weak
      // form must lie closer to the background than the base does.
      EXPECT_GT(contrast_ratio(strong, bg), contrast_ratio(base, bg));
      EXPECT_LT(distance(weak, bg), distance(base, bg));
    }
  }
}

TEST(Theme, AFocusRingStandsOutFromWhatItIsDrawnOn) {
  for (ThemeName name : all_themes) {
    const Theme& t = Theme::builtin(name);
    SCOPED_TRACE(std::string(t.display()));
    // The third background shade is among the surfaces, so every theme needs at least three
    // shades.
    const Color surfaces[] = {t.palette.background, t.palette.primary, t.palette.danger,
                              t.extended.background_shades[2]};
    for (const Color& surface : surfaces)
      EXPECT_GE(contrast_ratio(focus_ring_on(t, surface), surface), 3.0) << hex(surface);
    // Indicators and togglers draw their focus in the primary colour.
    EXPECT_EQ(focus_ring_on(t, t.palette.background), t.palette.primary);
  }
  // A surface no palette colour stands out from gets black or white.
  const Palette grey{.background = Color::rgb8(128, 128, 128),
                     .text = Color::rgb8(128, 128, 128),
                     .primary = Color::rgb8(128, 128, 128)};
  // The grey palette sets text and primary equal to the background, so neither has any contrast
  // with it. Fields left out of the designated initializer keep their defaults.
  const Theme odd{ThemeName::Light, grey, extend(grey)};
  // A grey of 128 has luminance of about 0.216. That gives about 5.3 against black and about 3.95
  // against white, so either fallback passes.
  EXPECT_GE(contrast_ratio(focus_ring_on(odd, grey.background), grey.background), 3.0);
}

TEST(Theme, ExtendWorksOnAnyPalette) {
  const Palette grey{.background = Color::rgb8(128, 128, 128),
                     .text = Color::rgb8(128, 128, 128),
                     .primary = Color::rgb8(128, 128, 128),
                     .success = Color::rgb8(0, 0, 0),
                     .danger = Color::rgb8(255, 255, 255)};
  const ExtendedPalette e = extend(grey);
  // When the text colour equals the background, a shade that runs from one towards the other
  // cannot move, so every shade is the background.
  for (const Color& shade : e.background_shades) EXPECT_EQ(shade, grey.background);
  // On black the success text is white, and on white the danger text is black.
  EXPECT_EQ(e.success_text, Color::rgb8(255, 255, 255));
  EXPECT_EQ(e.danger_text, Color::rgb8(0, 0, 0));
}

}  // namespace
}  // namespace nelvi::gui
