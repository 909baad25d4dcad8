// A window with just what the readers of the phrase file touch, and a fixed random draw.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "forms/form.h"
#include "program.h"
#include "random.h"
#include "testing/test_support.h"

namespace phrases::testing {

inline constexpr rt::forms::FontLayout kFont{"MS Sans Serif", 8.25, 400, false, false, false, 0};
inline constexpr rt::forms::ControlLayout kControls[] = {
    {"lstfrase", rt::forms::ControlKind::ListBox, "", {120, 600, 8175, 360}, nullptr, 0},
};
inline constexpr std::string_view kStacking[] = {"lstfrase"};
inline constexpr rt::forms::FormLayout kLayout{"frmPrueba", "Prueba", {0, 0, 8445, 1065}, kFont,
                                               kControls, kStacking};

class TestWindow : public rt::forms::Form {
 public:
  TestWindow() : Form(kLayout) {}
  rt::forms::ListBox& lstfrase = find<rt::forms::ListBox>("lstfrase");
};

inline std::vector<std::string> itemsOf(const rt::forms::ListBox& list) {
  std::vector<std::string> items;
  for (const auto& item : list.items()) items.push_back(rt::testing::utf8(item));
  return items;
}

// The one box shown, as UTF-8, or nothing.
inline std::optional<std::string> onlyBoxText() {
  const auto& boxes = rt::testing::shownBoxes();
  if (boxes.size() != 1) return std::nullopt;
  return rt::testing::utf8(boxes.front().prompt);
}

inline void drawWith(float r) {
  rt::setRandomSourceForTesting([r] { return r; });
}

}  // namespace phrases::testing
