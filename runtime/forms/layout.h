// How a window is laid out, as data: the window and each of its controls with their kinds,
// texts, places in twips, fonts, tab order and stacking. A program writes its layouts once;
// every backend builds its windows from them.
#pragma once

#include <span>
#include <string_view>

namespace rt::forms {

enum class ControlKind { PushButton, ListBox, TextBox, Label, Timer };

struct FontLayout {
  std::string_view face;
  double points;
  int weight;  // 400 normal, 600 semi-bold, 700 bold
  bool italic;
  bool underline;
  bool strikethrough;
  int charset;  // the character set the font is recorded with
};

// A rectangle in twips (1/1440 inch), from the top-left corner of the window's client area.
struct Place {
  int left;
  int top;
  int width;
  int height;
};

struct ControlLayout {
  std::string_view name;
  ControlKind kind;
  std::string_view text;     // UTF-8; "&" marks the access key
  Place place;               // unused for timers
  const FontLayout* font;    // nullptr: the window's font
  int tabIndex;              // -1: takes no place in the tab order
  bool isDefault = false;    // the button that Enter clicks
  int intervalMs = 0;        // timers: the tick interval
  std::string_view names{};  // labels: the control whose name this label gives to screen readers
};

struct FormLayout {
  std::string_view name;
  std::string_view caption;        // UTF-8
  Place clientArea;                // on the screen, in twips
  FontLayout font;
  std::span<const ControlLayout> controls;    // in tab order
  std::span<const std::string_view> stacking;  // names of all controls, top first
};

// Twips to pixels at a resolution in dots per inch, to the nearest pixel: 15 twips a
// pixel at 96 DPI.
constexpr int twipsToPixels(int twips, double dpi) {
  const double px = twips * dpi / 1440.0;
  return static_cast<int>(px >= 0 ? px + 0.5 : px - 0.5);
}

}  // namespace rt::forms
