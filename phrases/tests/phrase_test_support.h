// A window with just what the readers of the phrase file touch, and a fixed random draw.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "forms/form.h"
#include "program.h"
#include "testing/list_window.h"
#include "testing/test_support.h"

namespace phrases::testing {

using TestWindow = ListWindow;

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

using rt::testing::drawWith;

}  // namespace phrases::testing
