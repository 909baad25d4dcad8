/*
 * Checks how the ampersand in a caption gives an access key, and what pressing that key does among
 * buttons that may be hidden, disabled or covered. One small layout, resolved at compile time,
 * serves both the key tests and the covering test, which vary the control states, the focus and
 * the key. States are matched to controls by index, so a change in the layout's order has to be
 * carried into the index constants and the cases.
 */
#include "forms/access_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using rt::forms::AccessKeyAction;
using rt::forms::button, rt::forms::label, rt::forms::timer;
using rt::forms::ControlState;
using Kind = AccessKeyAction::Kind;

// The key comes back in lower case, and 0 stands for no key. A doubled ampersand is a literal one
// and is passed over, so "R&&B &x" gives x; an ampersand with nothing after it gives no key.
TEST(AccessKeyOf, TheCharacterAfterASingleAmpersand) {
  EXPECT_EQ(rt::forms::accessKeyOf("&Otra Frase"), U'o');
  EXPECT_EQ(rt::forms::accessKeyOf("Acerca &De"), U'd');
  EXPECT_EQ(rt::forms::accessKeyOf("R&&B &x"), U'x');
  EXPECT_EQ(rt::forms::accessKeyOf("R&&B"), 0u);
  EXPECT_EQ(rt::forms::accessKeyOf("Seguir:"), 0u);
  EXPECT_EQ(rt::forms::accessKeyOf("fin&"), 0u);
  // The literal is split because a hex escape takes every hex digit that follows, and the a of
  // "and" would join \x91. The two bytes are Ñ in UTF-8, so the lowering has to work on the
  // decoded character.
  EXPECT_EQ(rt::forms::accessKeyOf("&\xC3\x91" "and\xC3\xBA"), U'\u00f1');
}

// Three buttons share A: one on its own, and two at one place, "Encima" above "Debajo"; a
// fourth button, "Otro", lies beside them.
constexpr auto kControls = rt::forms::resolve(
    {
        button("cmdAparte", "&Aparte", {0, 0, 100, 100}),
        button("cmdOtro", "&Otro", {200, 0, 100, 100}),
        button("cmdEncima", "&Arriba", {400, 0, 100, 100}),
        button("cmdDebajo", "&Abajo", {400, 0, 100, 100}),
        label("lblAlgo", "&Etiqueta", {0, 200, 100, 100}),
        timer("tmrReloj", 1000),
    },
    {"cmdEncima", "tmrReloj", "cmdOtro", "cmdAparte", "cmdDebajo", "lblAlgo"});
const rt::forms::FormLayout kLayout{"frmPrueba", "Prueba", {0, 0, 600, 400}, {},
                                    kControls.controls, kControls.stacking};

// Positions in the order of declaration, not in the stacking order, where encima comes first.
constexpr std::size_t aparte = 0, otro = 1, encima = 2, debajo = 3, none = rt::forms::kNoControl;

TEST(AccessKeyAction, ReachesOnlyWhatTheUserSees) {
  const ControlState shown{true, true}, hidden{false, true}, disabled{true, false};
  const struct {
    const char* what;
    // One state for each of the six controls in declaration order, the label and the timer last.
    std::vector<ControlState> states;
    std::size_t focused;
    char32_t key;
    Kind kind;
    std::size_t index;
  } cases[] = {
      {"the only one with its key is clicked", {shown, shown, shown, shown, shown, shown}, aparte,
       U'O', Kind::Click, otro},
      {"lower case too", {shown, shown, shown, shown, shown, shown}, none, U'o', Kind::Click,
       otro},
      {"two seen, the covered one not: next after the focus", {shown, shown, shown, shown, shown,
       shown}, otro, U'a', Kind::Focus, encima},
      {"round to the first in tab order", {shown, shown, shown, shown, shown, shown}, encima,
       U'a', Kind::Focus, aparte},
      {"no focus: the first", {shown, shown, shown, shown, shown, shown}, none, U'a', Kind::Focus,
       aparte},
      {"uncovered, the one beneath is seen", {shown, shown, hidden, shown, shown, shown}, aparte,
       U'a', Kind::Focus, debajo},
      {"from the one beneath, round", {shown, shown, hidden, shown, shown, shown}, debajo, U'a',
       Kind::Focus, aparte},
      {"one left seen is clicked", {disabled, shown, shown, shown, shown, shown}, aparte, U'a',
       Kind::Click, encima},
      {"covered by a disabled one, it is not reached", {hidden, shown, disabled, shown, shown,
       shown}, otro,
       U'a', Kind::NoneReachable, 0},
      {"a hidden one alone is not reached", {shown, hidden, shown, shown, shown, shown}, aparte,
       U'o', Kind::NoneReachable, 0},
      {"a label's key is not a button's", {shown, shown, shown, shown, shown, shown}, aparte,
       U'e', Kind::NoSuchKey, 0},
      {"a key no control has", {shown, shown, shown, shown, shown, shown}, aparte, U'z',
       Kind::NoSuchKey, 0},
      {"states that do not match the layout", {shown}, aparte, U'o', Kind::NoSuchKey, 0},
  };
  // With the focus on otro (1) and the key A, the buttons seen are 0 and 2, since 3 is covered:
  // the next after 1 is 2. From 2 the search goes round to 0.
  for (const auto& c : cases) {
    const AccessKeyAction action = rt::forms::accessKeyAction(kLayout, c.states, c.focused, c.key);
    EXPECT_EQ(action.kind, c.kind) << c.what;
    // The other kinds lead to no control, so the 0 in their rows is a filler and is not compared.
    if (c.kind == Kind::Click || c.kind == Kind::Focus) {
      EXPECT_EQ(action.index, c.index) << c.what;
    }
  }
}

// The same rule decides what Tab and screen readers reach.
TEST(IsCovered, BeneathAVisibleControlAtTheSamePlace) {
  const ControlState shown{true, true}, hidden{false, true};
  const std::vector<ControlState> all(6, shown);
  EXPECT_TRUE(rt::forms::isCovered(kLayout, all, debajo));
  EXPECT_FALSE(rt::forms::isCovered(kLayout, all, encima)) << "on top";
  EXPECT_FALSE(rt::forms::isCovered(kLayout, all, aparte)) << "beside the others";
  const std::vector<ControlState> uncovered{shown, shown, hidden, shown, shown, shown};
  EXPECT_FALSE(rt::forms::isCovered(kLayout, uncovered, debajo)) << "the cover hidden";
  // One state for six controls: the answer is false, as for a control with nothing above it.
  const std::vector<ControlState> tooFew{shown};
  EXPECT_FALSE(rt::forms::isCovered(kLayout, tooFew, debajo)) << "states that do not match";
}

}  // namespace
