// The program's window on the real backend: start-up, the clock's buttons, the counter's
// report and every way the program ends.
#include "frm_presentacion.h"
#include "frm_presentacion_layout.h"

#include <gtest/gtest.h>

#include "file_input.h"
#include "testing/test_support.h"

namespace {

using rt::testing::shownBoxes;
using rt::testing::utf8;

// Three entries, each a line count, its lines and a closing "*", after the total. Their lengths of
// one, two and three lines differ, so the list's contents and the window's height both tell which
// entry was drawn.
const std::string kFile =
    "$\n3\n*\n1\nuno\n*\n2\ndos a\ndos b\n*\n3\ntres a\ntres b\ntres c\n*\n";

// Drives the window by calling click() and tick() directly, so no test waits for real seconds;
// message boxes are read back from shownBoxes().
class Window : public rt::testing::RuntimeTest {
 protected:
  // The file is written before any window exists, because start() already reads it; a test that
  // needs it missing removes it afterwards.
  void SetUp() override {
    RuntimeTest::SetUp();
    rt::testing::writePhraseFile(kFile);
  }
  // The draw is fixed before loadAndShow(), which already picks a saying. With three entries, 0.0
  // gives the first, 0.5 the second and 0.9 the third.
  std::unique_ptr<app::FrmPresentacion> start(float r = 0.5f) {
    rt::testing::drawWith(r);
    auto w = std::make_unique<app::FrmPresentacion>();
    w->loadAndShow();
    return w;
  }
  // Not the plain opposite of stopped(): timer and button must agree, and a mixed state such as a
  // stopped timer under a visible cmdPausa fails both. Check for the state wanted, not for the
  // absence of the other.
  static bool running(app::FrmPresentacion& w) { return w.tmrAutomatico.enabled() && w.cmdPausa.visible(); }
  static bool stopped(app::FrmPresentacion& w) { return !w.tmrAutomatico.enabled() && !w.cmdPausa.visible(); }
  static std::vector<std::string> items(app::FrmPresentacion& w) {
    std::vector<std::string> out;
    for (const auto& item : w.lstfrase.items()) out.push_back(utf8(item));
    return out;
  }
};

TEST_F(Window, StartsWithTenSecondsAndASayingSizedToIt) {
  auto w = start(0.5f);  // entry 2
  EXPECT_TRUE(w->shown());
  EXPECT_EQ(utf8(w->txtSegundosRiziSeguir.text()), "10");
  EXPECT_EQ(items(*w), (std::vector<std::string>{"dos a", "dos b"}));
  // 340 twips a line: 2 * 340 = 680. The window adds 1100 to that, giving 1780.
  EXPECT_EQ(w->lstfrase.height(), 680);
  EXPECT_EQ(w->height(), 1780);
  EXPECT_EQ(w->primeraVez, rt::False);
  EXPECT_EQ(w->segundosRestantes, 10);
  EXPECT_TRUE(running(*w)) << "the first saying leaves the countdown running";
}

TEST_F(Window, UntouchedItEndsAfterTenTicksWithStatusZero) {
  auto w = start();
  // Nine ticks take 10 down to 1 with the program still alive; the tenth shows 0 and ends it.
  for (int i = 0; i < 9; ++i) w->tmrAutomatico.tick();
  EXPECT_FALSE(rt::programHasEnded());
  EXPECT_EQ(utf8(w->txtSegundosRiziSeguir.text()), "1");
  w->tmrAutomatico.tick();
  EXPECT_EQ(utf8(w->txtSegundosRiziSeguir.text()), "0");
  EXPECT_TRUE(rt::programHasEnded());
  EXPECT_EQ(rt::programEndStatus(), 0);
}

TEST_F(Window, TheClockButtons) {
  auto w = start();
  w->tmrAutomatico.tick();
  w->cmdArrancarReloj.click();  // covered, reached from the keyboard: nothing changes
  EXPECT_TRUE(running(*w));
  w->cmdAcercaDe.click();  // stops exactly as "Parar Reloj" does, and shows nothing
  EXPECT_TRUE(stopped(*w));
  EXPECT_TRUE(shownBoxes().empty());
  w->cmdArrancarReloj.click();
  EXPECT_TRUE(running(*w));
  w->cmdPausa.click();
  EXPECT_TRUE(stopped(*w));
  w->cmdAcercaDe.click();
  EXPECT_TRUE(stopped(*w));
  w->cmdArrancarReloj.click();
  EXPECT_TRUE(running(*w));
  // The single tick at the top took 10 to 9, and three stops and restarts later it is still 9.
  EXPECT_EQ(w->segundosRestantes, 9) << "starting again never resets the count";
}

TEST_F(Window, AnotherSayingStopsTheClock) {
  auto w = start(0.0f);
  EXPECT_EQ(items(*w), std::vector<std::string>{"uno"});
  rt::testing::drawWith(0.9f);
  w->cmdOtraFrase.click();
  EXPECT_EQ(items(*w), (std::vector<std::string>{"tres a", "tres b", "tres c"}));
  // Three lines: 3 * 340 + 1100 = 2120.
  EXPECT_EQ(w->height(), 2120);
  EXPECT_TRUE(stopped(*w));
  // With the clock already stopped, another click must leave it so, not toggle it back on.
  w->cmdOtraFrase.click();
  EXPECT_TRUE(stopped(*w));
}

TEST_F(Window, CountingStopsTheClockAndChangesNothingElse) {
  auto w = start();
  w->tmrAutomatico.tick();
  const auto before = items(*w);
  for (int click = 0; click < 2; ++click) {  // each click reads the file anew, alike
    w->cmdContar.click();
    // Boxes pile up over the loop, one for each click, so the newest is at the back.
    ASSERT_EQ(shownBoxes().size(), static_cast<std::size_t>(click + 1));
    EXPECT_EQ(utf8(shownBoxes().back().prompt),
              "Cantidad de Vavize. Según \"d:\\vavize\\vavize.txt\" : 3 Contadas: 3");
    EXPECT_TRUE(stopped(*w));
    EXPECT_EQ(utf8(w->txtSegundosRiziSeguir.text()), "9");
    EXPECT_EQ(items(*w), before);
    EXPECT_EQ(w->height(), 1780);
  }
  EXPECT_FALSE(rt::programHasEnded());
}

TEST_F(Window, SalirAndClosingEndTheProgramWithStatusZero) {
  for (bool closing : {false, true}) {
    // The ended state outlives the window, so without this the second pass would begin with the
    // program already over.
    rt::resetProgramEndedForTesting();
    auto w = start();
    if (closing) w->closeRequested(); else w->cmdSalir.click();
    EXPECT_TRUE(rt::programHasEnded());
    EXPECT_EQ(rt::programEndStatus(), 0);
    // Nothing runs after the end.
    w->cmdContar.click();
    w->tmrAutomatico.tick();
    EXPECT_TRUE(shownBoxes().empty());
    // A tick that still ran would have left "9" here.
    EXPECT_EQ(utf8(w->txtSegundosRiziSeguir.text()), "10");
  }
}

TEST_F(Window, AFileErrorAtStartUpShowsOnlyItsReport) {
  rt::testing::removePhraseFile();
  auto w = start();
  EXPECT_FALSE(w->shown()) << "the window never appears";
  ASSERT_EQ(shownBoxes().size(), 1u);
  EXPECT_EQ(utf8(shownBoxes().front().prompt),
            "No se pudo encontrar el archivo \"d:\\vavize\\vavize.txt\"");
  EXPECT_EQ(rt::programEndStatus(), 1);
}

TEST_F(Window, TheFileRemovedWhileRunning) {
  for (int button = 0; button < 2; ++button) {
    rt::resetProgramEndedForTesting();
    // The recorded boxes also outlast a pass; left in place, the second button would find two and
    // not one.
    shownBoxes().clear();
    rt::testing::writePhraseFile(kFile);
    auto w = start();
    // Removed only after a good start, so the error must come from the click reading the file
    // again.
    std::filesystem::remove(rt::testing::phraseFilePath());
    (button == 0 ? w->cmdOtraFrase : w->cmdContar).click();
    ASSERT_EQ(shownBoxes().size(), 1u);
    EXPECT_EQ(utf8(shownBoxes().front().prompt),
              "No se pudo encontrar el archivo \"d:\\vavize\\vavize.txt\"");
    EXPECT_EQ(shownBoxes().front().style, rt::style::kCritical);
    EXPECT_EQ(rt::programEndStatus(), 1);
    rt::closeAllFiles();
  }
}

}  // namespace

namespace {

TEST(WindowLayout, EveryFontRecordsTheCharacterSetOfTheBuild) {
  // Worked out from the build flag instead of taken from rt::kFontCharset, so a wrong constant
  // there cannot agree with itself.
  const int charset = rt::kNarrowText ? 1 : 0;
  EXPECT_EQ(app::kPresentacionLayout.font.charset, charset);
  for (const auto& control : app::kPresentacionLayout.controls)
    if (control.font) {
      EXPECT_EQ(control.font->charset, charset) << control.name;
    }
}

}  // namespace
