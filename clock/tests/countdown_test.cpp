// The countdown driven tick by tick through its states, instead of waiting real seconds.
#include "countdown.h"

#include <gtest/gtest.h>

#include "forms/form.h"
#include "testing/test_support.h"

namespace {

using namespace rt::forms;

constexpr FontLayout kFont{"MS Sans Serif", 8.25, 400, false, false, false, 0};
// Both buttons have the same rectangle, as the clock expects: hiding cmdPausa is what uncovers
// cmdArrancarReloj.
constexpr auto kControls = resolve(
    {
        textBox("txtSegundosRiziSeguir", "Text1", {7920, 240, 255, 285}, &kFont),
        button("cmdPausa", "&Parar Reloj", {5880, 120, 1215, 375}, &kFont),
        button("cmdArrancarReloj", "&Arrancar Reloj", {5880, 120, 1215, 375}, &kFont),
        timer("tmrAutomatico", 1000),
    },
    {"cmdPausa", "txtSegundosRiziSeguir", "tmrAutomatico", "cmdArrancarReloj"});
constexpr FormLayout kLayout{"frmReloj", "Reloj", {0, 0, 8445, 1065}, kFont,
                             kControls.controls, kControls.stacking};

class ClockWindow : public Form {
 public:
  ClockWindow() : Form(kLayout) {}
  TextBox& txt = find<TextBox>("txtSegundosRiziSeguir");
  PushButton& cmdPausa = find<PushButton>("cmdPausa");
  Timer& tmr = find<Timer>("tmrAutomatico");
  // Declared before clock, which keeps references to this count and to the controls above; members
  // are initialized in the order of declaration.
  rt::Integer segundosRestantes = 10;
  int exits = 0;
  countdown::Countdown clock{tmr, cmdPausa, txt, segundosRestantes, [this] { ++exits; }};

  // running() and stopped() are not opposites: when the timer and the button disagree both are
  // false, so a half-made change of state fails either expectation.
  bool running() const { return tmr.enabled() && cmdPausa.visible(); }
  bool stopped() const { return !tmr.enabled() && !cmdPausa.visible(); }
  std::string shown() const { return rt::testing::utf8(txt.text()); }
  // A tick as the timer delivers it: only while enabled.
  void tickIfRunning() {
    if (tmr.enabled()) clock.tick();
  }
};

TEST(Countdown, TenTicksFromStartToTheEnd) {
  ClockWindow w;
  EXPECT_TRUE(w.running()) << "the timer runs from the window's creation";
  // Nine ticks take the count from 10 to 1 without an exit; the tenth, after the loop, shows "0"
  // and must exit exactly once.
  for (int expected = 9; expected >= 1; --expected) {
    w.tickIfRunning();
    EXPECT_EQ(w.shown(), std::to_string(expected));
    EXPECT_EQ(w.exits, 0);
  }
  w.tickIfRunning();
  EXPECT_EQ(w.shown(), "0");
  EXPECT_EQ(w.exits, 1);
}

TEST(Countdown, StoppingKeepsTheCountAndStartingGoesOnFromIt) {
  // Each possible stopping point gets a fresh window. With stopAt 3, seven ticks bring 10 down to
  // 3, and after the restart two ticks must not exit while the third must.
  for (int stopAt = 1; stopAt <= 9; ++stopAt) {
    ClockWindow w;
    while (w.segundosRestantes > stopAt) w.tickIfRunning();
    w.clock.stop();
    EXPECT_TRUE(w.stopped());
    for (int i = 0; i < 5; ++i) w.tickIfRunning();  // no tick arrives while stopped
    w.clock.stop();                                  // stopping twice changes nothing
    EXPECT_EQ(w.shown(), std::to_string(stopAt));
    w.clock.start();
    EXPECT_TRUE(w.running());
    for (int i = 1; i < stopAt; ++i) w.tickIfRunning();
    EXPECT_EQ(w.exits, 0) << stopAt;
    w.tickIfRunning();
    EXPECT_EQ(w.exits, 1) << "ends " << stopAt << " ticks after the restart";
  }
}

TEST(Countdown, StartingWhileRunningChangesNothing) {
  ClockWindow w;
  w.tickIfRunning();
  w.clock.start();
  EXPECT_TRUE(w.running());
  EXPECT_EQ(w.segundosRestantes, 9);
}

TEST(Countdown, TypedTextIsReplacedAtTheNextTick) {
  ClockWindow w;
  w.tickIfRunning();
  // The count lives in segundosRestantes and is not read back from the box, so the tick goes from
  // 9 to 8 and overwrites the "99".
  w.txt.userEdited(VZ_T("99"));
  w.tickIfRunning();
  EXPECT_EQ(w.shown(), "8");
  EXPECT_EQ(w.segundosRestantes, 8);
}

}  // namespace
