#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/layout.hpp"
#include "gui/theme.hpp"

// The properties of each kind of widget: plain values that the view fills
// in (with designated initialisers) and the backend compares and applies.
// Event handlers are kept beside them in the node, not here.
namespace nelvi::gui {

inline constexpr float default_text_size = 0;  // 0: the program's default size

struct ContainerStyle {
  std::optional<Color> background;
  std::optional<Color> text_color;
  float border_width = 0;
  float border_radius = 0;
  bool shadow = false;
  friend bool operator==(const ContainerStyle&, const ContainerStyle&) = default;
};
using ContainerStyleFn = ContainerStyle (*)(const Theme&);

enum class ButtonRole { Primary, Secondary, Text, Danger };

struct Container {
  Length width = shrink, height = shrink;
  float max_width = unbounded;
  Padding padding;
  Alignment align_x = Alignment::Start, align_y = Alignment::Start;
  ContainerStyleFn style = nullptr;
  friend bool operator==(const Container&, const Container&) = default;
};

struct Column {
  float spacing = 0;
  Padding padding;
  Length width = shrink, height = shrink;
  float max_width = unbounded;
  Alignment align_x = Alignment::Start;  // of the children
  friend bool operator==(const Column&, const Column&) = default;
};

struct Row {
  float spacing = 0;
  Padding padding;
  Length width = shrink, height = shrink;
  Alignment align_y = Alignment::Start;  // of the children
  // Children that do not fit go on to further lines, this far apart, rather
  // than closing the gaps between them; rows of equal children that wrap
  // keep their columns.
  std::optional<float> wrap_line_spacing;
  friend bool operator==(const Row&, const Row&) = default;
};

// A column whose children are matched by key between two trees.
struct KeyedColumn {
  float spacing = 0;
  Padding padding;
  Length width = shrink, height = shrink;
  Alignment align_x = Alignment::Start;
  friend bool operator==(const KeyedColumn&, const KeyedColumn&) = default;
};

struct Text {
  std::string content;
  float size = default_text_size;
  std::string font;  // a family name; empty for the default family
  Length width = shrink, height = shrink;
  Alignment align_x = Alignment::Start, align_y = Alignment::Start;
  bool wrap = true;         // word wrapping
  ColorFn color = nullptr;  // null: the theme's text colour
  bool basic_shaping = false;
  friend bool operator==(const Text&, const Text&) = default;
};

struct TextInput {
  std::string id;  // widget identifier; also the Qt object name
  std::string placeholder;
  std::string value;
  float size = default_text_size;
  Padding padding = 5;
  Length width = fill;
  Alignment align_x = Alignment::Start;  // of the text
  // What a screen reader calls it; the placeholder is its description.
  std::string accessible_name;
  friend bool operator==(const TextInput&, const TextInput&) = default;
};

struct Button {
  Padding padding{5, 10};
  ButtonRole role = ButtonRole::Primary;
  Length width = shrink, height = shrink;
  std::string accessible_name;  // empty: the texts it shows
  friend bool operator==(const Button&, const Button&) = default;
};

struct Checkbox {
  std::string label;
  bool checked = false;
  float box_size = 16;
  float text_size = default_text_size;
  Length width = shrink;
  std::string accessible_name;  // empty: the label
  friend bool operator==(const Checkbox&, const Checkbox&) = default;
};

struct Toggler {
  std::string label;
  bool is_on = false;
  Length width = shrink;  // with fill, the label is at the left, the switch at the right
  friend bool operator==(const Toggler&, const Toggler&) = default;
};

struct Radio {
  std::string label;
  bool selected = false;
  friend bool operator==(const Radio&, const Radio&) = default;
};

// A picker: a text input that shows the current choice and, while focused,
// the options narrowed by what is typed. The typed text lives in a cell that
// the application's ComboState owns.
struct ComboBox {
  std::vector<std::string> options;
  std::string selected;  // the text of the current choice; empty for none
  std::string placeholder;
  Length width = fill;
  Padding padding = 5;
  float size = default_text_size;
  std::shared_ptr<std::string> typed;
  // What a screen reader calls it; the placeholder is its description.
  std::string accessible_name;
  friend bool operator==(const ComboBox&, const ComboBox&) = default;
};

struct Scrollable {
  Length width = fill, height = shrink;
  friend bool operator==(const Scrollable&, const Scrollable&) = default;
};

struct Space {
  Length width = shrink, height = shrink;
  friend bool operator==(const Space&, const Space&) = default;
};

struct Image {
  std::string path;
  Length width = shrink, height = shrink;
  std::string accessible_name, accessible_description;  // what a screen reader says of it
  friend bool operator==(const Image&, const Image&) = default;
};

}  // namespace nelvi::gui
