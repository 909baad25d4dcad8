#include "forms/access_keys.h"

#include <algorithm>
#include <vector>

#include "encoding.h"

namespace rt::forms {
namespace {

// Latin letters in either case are one key: A to Z and the Latin-1 capitals.
char32_t lowerLatin(char32_t c) {
  const bool capital = (c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
  return capital ? c + 0x20 : c;
}

bool overlap(const Place& a, const Place& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

// Whether the control at stacking position `depth` lies beneath a visible control.
bool covered(const FormLayout& layout, std::span<const ControlState> states, std::size_t depth) {
  const ControlLayout& below = layout.controls[layout.stacking[depth]];
  for (std::size_t above = 0; above < depth; ++above) {
    const std::size_t j = layout.stacking[above];
    const ControlLayout& other = layout.controls[j];
    if (other.kind != ControlKind::Timer && states[j].visible && overlap(other.place, below.place))
      return true;
  }
  return false;
}

}  // namespace

bool isCovered(const FormLayout& layout, std::span<const ControlState> states, std::size_t index) {
  if (states.size() != layout.controls.size() || layout.stacking.size() != layout.controls.size())
    return false;
  for (std::size_t depth = 0; depth < layout.stacking.size(); ++depth)
    if (layout.stacking[depth] == index) return covered(layout, states, depth);
  return false;
}

char32_t accessKeyOf(std::string_view text) {
  for (std::size_t at = 0; at + 1 < text.size(); ++at) {
    if (text[at] != '&') continue;
    if (text[at + 1] == '&') {
      ++at;  // "&&" shows one "&"
      continue;
    }
    char32_t key = 0;
    return encoding::decodeOne(text, at + 1, key) ? lowerLatin(key) : 0;
  }
  return 0;
}

AccessKeyAction accessKeyAction(const FormLayout& layout, std::span<const ControlState> states,
                                std::size_t focused, char32_t key) {
  key = lowerLatin(key);
  AccessKeyAction action;
  if (key == 0 || states.size() != layout.controls.size() ||
      layout.stacking.size() != layout.controls.size())
    return action;
  // The push buttons that carry the key and can be seen, by index: in tab order.
  std::vector<std::size_t> reachable;
  for (std::size_t depth = 0; depth < layout.stacking.size(); ++depth) {
    const std::size_t i = layout.stacking[depth];
    const ControlLayout& control = layout.controls[i];
    if (control.kind != ControlKind::PushButton || accessKeyOf(control.text) != key) continue;
    action.kind = AccessKeyAction::Kind::NoneReachable;
    if (states[i].visible && states[i].enabled && !covered(layout, states, depth))
      reachable.push_back(i);
  }
  if (reachable.empty()) return action;
  if (reachable.size() == 1) return {AccessKeyAction::Kind::Click, reachable.front()};
  std::sort(reachable.begin(), reachable.end());
  // The next after the focused control in tab order, round to the first.
  auto next = reachable.begin();
  if (focused < layout.controls.size()) {
    next = std::upper_bound(reachable.begin(), reachable.end(), focused);
    if (next == reachable.end()) next = reachable.begin();
  }
  return {AccessKeyAction::Kind::Focus, *next};
}

}  // namespace rt::forms
