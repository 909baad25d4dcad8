// How a window is laid out, as data: the window and each of its controls with their kinds,
// texts, places in twips, fonts, tab order and stacking. A program writes its layouts once,
// checked when it is compiled; every backend builds its windows from them.
#pragma once

#include <array>
#include <cstddef>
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

inline constexpr std::size_t kNoControl = static_cast<std::size_t>(-1);

// The control that a label gives its name to, for screen readers: written by name, found
// by index once the rows are resolved.
struct LabelFor {
  std::string_view name;
  std::size_t index = kNoControl;
};

struct ControlLayout {
  std::string_view name;
  ControlKind kind;
  std::string_view text;             // UTF-8; "&" marks the access key
  Place place{};                     // unused for timers
  const FontLayout* font = nullptr;  // nullptr: the window's font
  bool isDefault = false;            // the button that Enter clicks
  int intervalMs = 0;                // timers: the tick interval
  LabelFor names{};                  // labels
  // For screen readers: the name of a control that shows no text of its own, and, for a
  // list, whether its lines are read out each time it is filled anew.
  std::string_view spokenName{};
  bool readAloud = false;
};

struct FormLayout {
  std::string_view name;
  std::string_view caption;        // UTF-8
  Place clientArea;                // on the screen, in twips
  FontLayout font;
  std::span<const ControlLayout> controls;  // in tab order
  std::span<const std::size_t> stacking;    // every control's index once, top first
  // For screen readers: the language of the window's texts (a BCP 47 tag such as "es"),
  // and what they say once, when the window is first shown, after its lines read aloud.
  std::string_view language{};
  std::string_view spokenOnShow{};
};

// --- Rows of a layout, one kind word each, as a resource script writes them. The order of
// the rows is the tab order; a label or a timer takes no place in it, as neither can take
// the focus.

constexpr ControlLayout button(std::string_view name, std::string_view text, Place place,
                               const FontLayout* font = nullptr) {
  return {name, ControlKind::PushButton, text, place, font};
}
constexpr ControlLayout defaultButton(std::string_view name, std::string_view text, Place place,
                                      const FontLayout* font = nullptr) {
  return {name, ControlKind::PushButton, text, place, font, true};
}
constexpr ControlLayout listBox(std::string_view name, Place place,
                                const FontLayout* font = nullptr) {
  return {name, ControlKind::ListBox, "", place, font};
}
constexpr ControlLayout textBox(std::string_view name, std::string_view text, Place place,
                                const FontLayout* font = nullptr) {
  return {name, ControlKind::TextBox, text, place, font};
}
constexpr ControlLayout label(std::string_view name, std::string_view text, Place place,
                              const FontLayout* font = nullptr, LabelFor names = {}) {
  return {name, ControlKind::Label, text, place, font, false, 0, names};
}
constexpr ControlLayout timer(std::string_view name, int intervalMs) {
  return {name, ControlKind::Timer, "", {}, nullptr, false, intervalMs};
}
constexpr LabelFor names(std::string_view control) { return {control}; }
// A list whose lines screen readers read out whenever it is filled, under this name.
constexpr ControlLayout readAloud(ControlLayout list, std::string_view spokenName) {
  list.spokenName = spokenName;
  list.readAloud = true;
  return list;
}

// The rows with every name that they and the stacking give resolved to an index.
template <std::size_t N>
struct ResolvedControls {
  std::array<ControlLayout, N> controls;
  std::array<std::size_t, N> stacking;
};

namespace detail {
// Not constant expressions: reaching one while a layout is resolved stops the compiler,
// which names it in its message.
void noControlHasThisName();
void twoControlsHaveTheSameName();
void theStackingListsAControlTwice();
void theStackingListsNotEveryControl();
void moreThanOneDefaultButton();

template <std::size_t N>
consteval std::size_t indexOf(const std::array<ControlLayout, N>& controls,
                              std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (controls[i].name == name) return i;
  noControlHasThisName();
  return kNoControl;
}
}  // namespace detail

// Checks a window's rows and its stacking, top first, when the program is compiled: a
// name that no control has, two controls of one name, a stacking that lists a control
// twice or leaves one out, or two default buttons, is an error of the compiler.
template <std::size_t N, std::size_t S>
consteval ResolvedControls<N> resolve(const ControlLayout (&rows)[N],
                                      const std::string_view (&stackingTopFirst)[S]) {
  ResolvedControls<N> out{};
  std::size_t defaults = 0;
  for (std::size_t i = 0; i < N; ++i) {
    out.controls[i] = rows[i];
    if (detail::indexOf(out.controls, rows[i].name) != i) detail::twoControlsHaveTheSameName();
    if (rows[i].isDefault && ++defaults > 1) detail::moreThanOneDefaultButton();
  }
  for (auto& control : out.controls)
    if (!control.names.name.empty())
      control.names.index = detail::indexOf(out.controls, control.names.name);
  if (S != N) detail::theStackingListsNotEveryControl();
  for (std::size_t at = 0; at < S && at < N; ++at) {
    out.stacking[at] = detail::indexOf(out.controls, stackingTopFirst[at]);
    for (std::size_t before = 0; before < at; ++before)
      if (out.stacking[before] == out.stacking[at]) detail::theStackingListsAControlTwice();
  }
  return out;
}

// Twips to pixels at a resolution in dots per inch, to the nearest pixel: 15 twips a
// pixel at 96 DPI.
constexpr int twipsToPixels(int twips, double dpi) {
  const double px = twips * dpi / 1440.0;
  return static_cast<int>(px >= 0 ? px + 0.5 : px - 0.5);
}

}  // namespace rt::forms
