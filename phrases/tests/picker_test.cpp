/*
 * Covers the picker's successful runs: which lines it lists for a given draw, how it sizes the
 * list and window, and when it stops the clock. Each test writes a phrase file, usually fixes the
 * random draw, runs pick() and inspects the window. That window lasts for the whole test, so
 * repeated runs also show that old items and heights are replaced.
 */
#include "picker.h"

#include <gtest/gtest.h>

#include <cmath>

#include "phrase_test_support.h"
#include "reports.h"

namespace {

using namespace phrases::testing;
using Items = std::vector<std::string>;
using rt::testing::writePhraseFile;

// Shows the file's form: free lines up to $, the count, then entries. After each * comes one line
// that is not listed, then the text, which ends at an empty line or the next *. So "nota", after
// the empty line of entry 2, must not appear.
const std::string kThreeEntries =
    "Colección de dichos\nrevisada a mano\n$\n3\n*\nuno\nQuien mira el cielo no ve el charco.\n"
    "*\ndos\nEl agua lenta\ntambién llega al mar.\n\nnota\n*\ntres\nCada paso cuenta.\n*\n";

// A file declaring `count` whose one entry has `lines` text lines.
std::string entryOfLines(int lines, const std::string& count = "1") {
  std::string file = "$\n" + count + "\n*\nskip\n";
  for (int i = 1; i <= lines; ++i) file += "linea " + std::to_string(i) + "\n";
  return file + "*\n";
}

// Entry i shows "frase i", which tells the drawn number. The count starts at index 2, after "$"
// and the line end, which is where the cases below replace it.
std::string entries(int count) {
  std::string file = "$\n" + std::to_string(count) + "\n";
  for (int i = 1; i <= count; ++i) file += "*\n" + std::to_string(i) + "\nfrase " + std::to_string(i) + "\n";
  return file + "*\n";
}

class Picker : public rt::testing::RuntimeTest {
 protected:
  TestWindow window;
  rt::Integer primeraVez = rt::False;
  int clockStops = 0;

  // Runs the picker; the exit status when it ended the program, or nothing.
  std::optional<int> pick() {
    return rt::testing::statusItEndedWith([this] {
      phrases::pickPhrase({window, window.lstfrase, primeraVez, [this] { ++clockStops; }});
    });
  }
};

// The first text line is listed even when it is empty or begins with *; only later lines can end
// the entry. A count without a leading number reads as 0 and gives entry 1. With -3 and a draw of
// 0.5 the entry number is -1, and the result is as if the first * were the skipped line, so "s" is
// listed too.
TEST_F(Picker, ShowsTheTextLinesOfTheEntryDrawn) {
  const struct {
    const char* name;
    std::string file;
    float r;
    Items shown;
  } cases[] = {
      {"entry 1 of 3", kThreeEntries, 0.0f, {"Quien mira el cielo no ve el charco."}},
      {"entry 2 of 3", kThreeEntries, 0.34f, {"El agua lenta", "también llega al mar."}},
      {"entry 3 of 3", kThreeEntries, 0.99f, {"Cada paso cuenta."}},
      {"empty first text line", "$\n1\n*\ns\n\nsecond\nthird\n*\n", 0.5f, {"", "second", "third"}},
      {"first text line with *", "$\n1\n*\ns\n*star\nnext\n\n", 0.5f, {"*star", "next"}},
      {"a line of blanks", "$\n1\n*\ns\na\n   \nb\n*", 0.5f, {"a", "   ", "b"}},
      {"header and count line with *", "*header\n$\n*2\n*\ns\nuno\n*\n", 0.9f, {"uno"}},
      {"blank before the marks", " $\n$\n2\n *\n*\ns\nx\n *y\n*\n", 0.0f, {"x", " *y"}},
      {"declared 0", "$\n0\n*\ns\nuno\n*\ns\ndos\n*\n", 0.99f, {"uno"}},
      {"declared 1", "$\n1\n*\ns\nuno\n*\ns\ndos\n*\n", 0.99f, {"uno"}},
      {"declared -3", "$\n-3\n*\ns\nx\n*\n", 0.5f, {"s", "x"}},
      {"declared 2.5 is 2", entries(4).replace(2, 1, "2.5"), 0.99f, {"frase 2"}},
      {"declared 3.5 is 4", entries(4).replace(2, 1, "3.5"), 0.99f, {"frase 4"}},
      {"declared 12 refranes", entries(12).replace(2, 2, "12 refranes"), 0.999f, {"frase 12"}},
      {"declared doce", entries(3).replace(2, 1, "doce"), 0.99f, {"frase 1"}},
      {"CR LF, Windows-1252", "$\r\n1\r\n*\r\ns\r\nAcci\xF3n\r\n*\r\n", 0.0f, {"Acción"}},
  };
  for (const auto& c : cases) {
    writePhraseFile(c.file);
    drawWith(c.r);
    EXPECT_EQ(pick(), std::nullopt) << c.name;
    EXPECT_EQ(itemsOf(window.lstfrase), c.shown) << c.name;
  }
  EXPECT_TRUE(rt::testing::shownBoxes().empty());
}

// Each line takes 340 and the window is 1100 higher than the list. 93 lines, giving 32720, are the
// most that fit; one more passes 32767.
TEST_F(Picker, SizesTheListAndTheWindowToTheLines) {
  const struct {
    int lines, list, window;
  } cases[] = {{1, 340, 1440}, {2, 680, 1780}, {3, 1020, 2120}, {93, 31620, 32720}};
  for (const auto& c : cases) {
    writePhraseFile(entryOfLines(c.lines));
    pick();
    EXPECT_EQ(window.lstfrase.items().size(), static_cast<std::size_t>(c.lines));
    EXPECT_EQ(window.lstfrase.height(), c.list) << c.lines;
    EXPECT_EQ(window.height(), c.window) << c.lines;
  }
}

// The number is count times draw, rounded down, plus 1. Rounding goes towards minus infinity: -3 *
// 0.1 = -0.3 becomes -1, giving 0.
TEST_F(Picker, EntryNumberInSinglePrecision) {
  EXPECT_EQ(phrases::entryNumber(3, 0.0f), 1);
  EXPECT_EQ(phrases::entryNumber(3, std::nextafter(1.0f, 0.0f)), 3);
  EXPECT_EQ(phrases::entryNumber(32767, 0.0f), 1);
  // The largest draw below 1 gives a product just under 32767, so the result stays in range and
  // does not become 32768.
  EXPECT_EQ(phrases::entryNumber(32767, std::nextafter(1.0f, 0.0f)), 32767);
  EXPECT_EQ(phrases::entryNumber(0, 0.7f), 1);
  EXPECT_EQ(phrases::entryNumber(-3, 0.0f), 1);
  EXPECT_EQ(phrases::entryNumber(-3, 0.1f), 0);
  EXPECT_EQ(phrases::entryNumber(-3, 0.99f), -2);
  // 2 * 0.99999994f rounds to 1.9999999f in single precision, which stays below 2.
  EXPECT_EQ(phrases::entryNumber(2, std::nextafter(1.0f, 0.0f)), 2);
}

TEST_F(Picker, OnlyTheFirstRunLeavesTheClockRunning) {
  writePhraseFile(kThreeEntries);
  primeraVez = rt::True;
  pick();
  EXPECT_EQ(clockStops, 0);
  // The picker clears the flag through its reference, which is what makes the later runs stop the
  // clock.
  EXPECT_EQ(primeraVez, rt::False);
  pick();
  pick();
  EXPECT_EQ(clockStops, 2);
}

TEST_F(Picker, EachRunReadsTheFileAnew) {
  writePhraseFile(entries(1));
  pick();
  EXPECT_EQ(itemsOf(window.lstfrase), Items{"frase 1"});
  writePhraseFile("$\n1\n*\ns\nnueva\n*\n");
  pick();
  EXPECT_EQ(itemsOf(window.lstfrase), Items{"nueva"});
}

}  // namespace
