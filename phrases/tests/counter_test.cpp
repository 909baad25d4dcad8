/*
 * Runs countEntries on small phrase files written for each case, then compares the boxes it showed
 * and the way it ended with what is expected. A run that ends normally leaves an information box
 * with both counts, and a failed one a critical box and an exit status. The recorded boxes outlast
 * a run, so they are cleared before the next one.
 */
#include "counter.h"

#include <gtest/gtest.h>

#include "file_input.h"
#include "phrase_test_support.h"
#include "reports.h"

namespace {

using namespace phrases::testing;
using rt::testing::writePhraseFile;

class Counter : public rt::testing::RuntimeTest {
 protected:
  // Raised by the callback that count() hands to countEntries.
  int clockStops = 0;
  std::optional<int> count() {
    return rt::testing::statusItEndedWith(
        [this] { phrases::countEntries([this] { ++clockStops; }); });
  }
};

// Spelled out here without calling countReportText, so a change to that function's wording makes
// these tests fail.
std::string report(const std::string& declared, const std::string& counted) {
  return "Cantidad de Vavize. Según \"d:\\vavize\\vavize.txt\" : " + declared + " Contadas: " + counted;
}

// Only lines that begin with * count, and the last line of the file is left out: three * lines
// give 2, but 3 once an empty line follows them. A blank before the * makes it plain text. The
// declared number is rounded with halves to even, so 2.5 shows as 2 and 3.5 as 4.
TEST_F(Counter, ReportsTheDeclaredCountBesideTheCountedNumber) {
  const struct {
    const char* name;
    std::string file;
    std::string shown;
  } cases[] = {
      {"*, text, text, *, text, * (last)", "$\n3\n*\nt\nt\n*\nt\n*\n", report("3", "2")},
      {"*, text, text, *, text (last)", "$\n3\n*\nt\nt\n*\nt\n", report("3", "2")},
      {"* alone", "$\n3\n*\n", report("3", "0")},
      {"text alone", "$\n3\nt\n", report("3", "0")},
      {"a last line with * is left out", "$\n5\n*\n*\n*\n", report("5", "2")},
      {"an empty line after the last *", "$\n5\n*\n*\n*\n\n", report("5", "3")},
      {"a word as count", "$\ndoce\n*\nt\n*\n", report("0", "1")},
      {"negative", "$\n-4\n*\nt\n*\n", report("-4", "1")},
      {"10 declared, 7 counted", "$\n10\n*\n*\n*\n*\n*\n*\n*\nx\n", report("10", "7")},
      {"2.5", "$\n2.5\n*\nt\n*\n", report("2", "1")},
      {"3.5", "$\n3.5\n*\nt\n*\n", report("4", "1")},
      {"header and blanks", "*\n $\n$\n1\n *\n*\nt\n*\n", report("1", "1")},
      {"no line end at the end", "$\r\n2\r\n*\r\na\r\n*\r\nb\r\n*", report("2", "2")},
  };
  for (const auto& c : cases) {
    rt::testing::shownBoxes().clear();
    writePhraseFile(c.file);
    EXPECT_EQ(count(), std::nullopt) << c.name;
    // An assertion that stops the test, because front() on an empty list would be undefined.
    ASSERT_EQ(rt::testing::shownBoxes().size(), 1u) << c.name;
    const auto& box = rt::testing::shownBoxes().front();
    EXPECT_EQ(rt::testing::utf8(box.prompt), c.shown) << c.name;
    EXPECT_EQ(box.style, rt::style::kInformation);
    EXPECT_EQ(rt::testing::utf8(box.title), "Vavize Rizi Vidivi");
  }
  // The counter is not reset between cases, so the total has to equal one stop for each file.
  EXPECT_EQ(clockStops, static_cast<int>(std::size(cases)));
}

TEST_F(Counter, ItsErrorsEndTheProgramWithTheirReport) {
  const std::string unknown = "Error Desconocido";
  const struct {
    const char* name;
    std::string file;
    std::string shown;
  } cases[] = {
      {"no $ line", "*\nt\n*\n", unknown},
      {"the start line is the last", "x\n$\n", unknown},
      {"nothing after the count line", "$\n3\n", unknown},
      {"a count of 40000", "$\n40000\n*\nt\n*\n", unknown},
  };
  for (const auto& c : cases) {
    rt::testing::shownBoxes().clear();
    rt::resetProgramEndedForTesting();
    writePhraseFile(c.file);
    EXPECT_EQ(count(), phrases::kReportedFailureStatus) << c.name;
    EXPECT_EQ(onlyBoxText(), c.shown) << c.name;
    EXPECT_EQ(rt::testing::shownBoxes().front().style, rt::style::kCritical);
    // Closes whatever the failed run left open before the file is written again or removed.
    rt::closeAllFiles();
  }
  rt::testing::shownBoxes().clear();
  rt::testing::removePhraseFile();
  EXPECT_EQ(count(), phrases::kReportedFailureStatus);
  EXPECT_EQ(onlyBoxText(), "No se pudo encontrar el archivo \"d:\\vavize\\vavize.txt\"");
}

// The first file has 32766 * lines and a last x, which is left out, so 32766 is reported. One more
// * makes 32767 lines to count; that number would still fit a 16-bit integer, yet the run fails,
// so the limit lies one below the type's.
TEST_F(Counter, ThirtyTwoThousandSevenHundredSixtySevenLinesToCountOverflow) {
  std::string file = "$\n1\n";
  for (int i = 0; i < 32766; ++i) file += "*\n";
  writePhraseFile(file + "x\n");
  EXPECT_EQ(count(), std::nullopt);
  EXPECT_EQ(onlyBoxText(), report("1", "32766"));

  rt::testing::shownBoxes().clear();
  writePhraseFile(file + "*\nx\n");
  EXPECT_EQ(count(), phrases::kReportedFailureStatus);
  EXPECT_EQ(onlyBoxText(), "Error Desconocido");
}

}  // namespace
