// What revisar finds against what the window's own picker and counter do, on every fixture,
// every fuzz seed and the sample file: each entry number that a draw can give is shown or
// reported as revisar says, and "&Contar" gives the numbers that revisar gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "counter.h"
#include "fixture_files.h"
#include "phrases/testing/list_window.h"
#include "picker.h"
#include "random.h"
#include "report_texts.h"
#include "review.h"
#include "testing/test_support.h"

namespace frases::testing {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> allFiles() {
  std::vector<fs::path> files;
  for (const char* folder : {VZ_FRASES_FIXTURES, VZ_FUZZ_SEEDS})
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
  files.push_back(VZ_SAMPLE_PHRASE_FILE);
  std::sort(files.begin(), files.end());
  return files;
}

// A draw that gives entry number n from the declared count d, if there is one.
std::optional<float> drawFor(rt::Integer d, long n) {
  for (const float r : {0.0f, (static_cast<float>(n) - 0.5f) / static_cast<float>(d),
                        1.0f - 1.0f / 16777216.0f}) {
    if (r >= 0.0f && r < 1.0f && phrases::entryNumber(d, r) == n) return r;
  }
  return std::nullopt;
}

class Agreement : public rt::testing::RuntimeTest {};

TEST_F(Agreement, RevisarSaysWhatThePickerAndCounterDo) {
  const auto files = allFiles();
  ASSERT_GT(files.size(), 40u);
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.filename().string());
    const std::string bytes = readBytes(path);
    rt::testing::writePhraseFile(bytes);
    const Review review = reviewFile(rt::testing::phraseFilePath().string());
    ASSERT_EQ(review.readError, 0);

    // The counter.
    rt::testing::shownBoxes().clear();
    try {
      phrases::countEntries([] {});
    } catch (const rt::ProgramEnded&) {
    }
    ASSERT_EQ(rt::testing::shownBoxes().size(), 1u);
    const rt::Text& box = rt::testing::shownBoxes().front().prompt;
    if (!review.countLine || review.declaredError || review.counterError)
      EXPECT_EQ(box, phrases::unknownErrorText());
    else
      EXPECT_EQ(box, phrases::countReportText(review.declared, review.counted));

    // The picker, on every entry number a draw can give (the first hundred of them).
    if (!review.countLine || review.declaredError) continue;
    const long lowest = review.lowestDraw(), highest = review.highestDraw();
    for (long n = lowest; n <= std::min(highest, lowest + 100); ++n) {
      const std::optional<float> r = drawFor(review.declared, n);
      if (!r) continue;
      SCOPED_TRACE("entry " + std::to_string(n));
      rt::testing::shownBoxes().clear();
      rt::resetProgramEndedForTesting();
      rt::closeAllFiles();
      phrases::testing::ListWindow window;
      rt::Integer primeraVez = rt::False;
      rt::setRandomSourceForTesting([r] { return *r; });
      try {
        phrases::pickPhrase({window, window.lstfrase, primeraVez, [] {}});
      } catch (const rt::ProgramEnded&) {
      }
      const auto& boxes = rt::testing::shownBoxes();
      switch (review.outcomeOf(n)) {
        case Outcome::Shown:
          EXPECT_TRUE(boxes.empty());
          EXPECT_EQ(static_cast<long>(window.lstfrase.items().size()),
                    review.entry(n)->textLines);
          break;
        case Outcome::PastEnd:
          ASSERT_EQ(boxes.size(), 1u);
          EXPECT_EQ(boxes.front().prompt, phrases::prematureEndText());
          break;
        case Outcome::Overflow:
          ASSERT_EQ(boxes.size(), 1u);
          EXPECT_EQ(boxes.front().prompt, phrases::unknownErrorText());
          break;
      }
    }
  }
}

}  // namespace
}  // namespace frases::testing
