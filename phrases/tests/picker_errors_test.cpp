// Every failure while the picker reads ends the program after its one report.
#include <gtest/gtest.h>

#include <filesystem>

#include "entry_lines.h"
#include "errors.h"
#include "file_input.h"
#include "picker.h"
#include "phrase_test_support.h"
#include "reports.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using namespace phrases::testing;
using rt::testing::writePhraseFile;
namespace fs = std::filesystem;

// The tests compare whole texts, so these must match the reports letter for letter, spelling
// included; the path in this one is fixed, whatever phraseFilePath() gives.
const std::string kNotFound = "No se pudo encontrar el archivo \"d:\\vavize\\vavize.txt\"";
const std::string kPrematureEnd =
    "Se llegó al fin de Archivo antes de tiempo... probablemante haya que recontar";
const std::string kUnknown = "Error Desconocido";

// Builds a file of one complete entry, so that only its number of lines can make the picker fail:
// 2 gives "$", "1", "*", "skip", "l1", "l2", "*".
std::string entryOfLines(int lines) {
  std::string file = "$\n1\n*\nskip\n";
  for (int i = 1; i <= lines; ++i) file += "l" + std::to_string(i) + "\n";
  return file + "*\n";
}

class PickerErrors : public rt::testing::RuntimeTest {
 protected:
  // Outlives failureOf, so that a test can look at the list and the heights as they stood when the
  // program ended.
  std::unique_ptr<TestWindow> window;
  rt::Integer primeraVez = rt::False;

  // Runs the picker on a fresh window; expects it to end the program after one stop box.
  std::string failureOf(float r = 0.0f) {
    window = std::make_unique<TestWindow>();
    rt::testing::startRun();
    drawWith(r);
    const int status = rt::testing::endStatusOf(
        [&] { phrases::pickPhrase({*window, window->lstfrase, primeraVez, [] {}}); });
    EXPECT_EQ(status, phrases::kReportedFailureStatus);
    const auto text = onlyBoxText();
    // Returning here keeps front() off an empty list of boxes; this text equals none of the
    // reports, so the caller's comparison fails as well.
    if (!text) return "(no single box)";
    EXPECT_EQ(rt::testing::shownBoxes().front().style, rt::style::kCritical);
    EXPECT_EQ(rt::testing::utf8(rt::testing::shownBoxes().front().title), "Vavize Rizi Vidivi");
    return *text;
  }
};

TEST_F(PickerErrors, BrokenFilesGiveTheirReports) {
  // The counts of 40000 and -40000 lie outside the 16-bit range. At 340 a line, 96 lines make a
  // list height of 32640, which still fits, so up to there it is the window's height that
  // overflows; 97 lines make 32980, past 32767 already.
  const struct {
    const char* name;
    std::string file;
    float r;
    std::string report;
  } cases[] = {
      {"no $ line", "*\nuno\ndos\n*\n", 0.0f, kPrematureEnd},
      {"the start line is the last", "cabecera\n$\n", 0.0f, kPrematureEnd},
      {"nothing after the count line", "$\n1\n", 0.0f, kPrematureEnd},
      {"no skipped line", "$\n1\n*", 0.0f, kPrematureEnd},
      {"no first text line", "$\n1\n*\nskip\n", 0.0f, kPrematureEnd},
      {"a count of 40000", "$\n40000\n*\ns\nx\n*\n", 0.0f, kUnknown},
      {"a count of -40000", "$\n-40000\n*\ns\nx\n*\n", 0.0f, kUnknown},
      {"declared 5, 2 present, draw 4", "$\n5\n*\ns\na\n*\ns\nb\n*\n", 0.7f, kPrematureEnd},
      {"94 lines", entryOfLines(94), 0.0f, kUnknown},
      {"96 lines", entryOfLines(96), 0.0f, kUnknown},
      {"97 lines", entryOfLines(97), 0.0f, kUnknown},
  };
  for (const auto& c : cases) {
    writePhraseFile(c.file);
    EXPECT_EQ(failureOf(c.r), c.report) << c.name;
  }
}

// The file is the one that fails above with draw 4: entries that are declared but absent matter
// only when the draw lands on one.
TEST_F(PickerErrors, DrawsWithinTheEntriesPresentStillWork) {
  writePhraseFile("$\n5\n*\ns\na\n*\ns\nb\n*\n");
  window = std::make_unique<TestWindow>();
  drawWith(0.3f);  // entry 2 of 5
  phrases::pickPhrase({*window, window->lstfrase, primeraVez, [] {}});
  EXPECT_EQ(itemsOf(window->lstfrase), std::vector<std::string>{"b"});
}

TEST_F(PickerErrors, WhatTheWindowShowsWhileTheReportIsOpen) {
  // The last entry without an end line: its lines are listed, no height is set.
  writePhraseFile("$\n2\n*\ns\na\n*\ns\nb\nc");
  // Draws the second entry, whose lines reach the list before the missing end line is noticed; 360
  // and 1065 are the heights the window starts with.
  EXPECT_EQ(failureOf(0.9f), kPrematureEnd);
  EXPECT_EQ(itemsOf(window->lstfrase), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(window->lstfrase.height(), 360);
  EXPECT_EQ(window->height(), 1065);

  // 95 lines: all listed and the list's height set; the window's height overflows.
  writePhraseFile(entryOfLines(95));
  EXPECT_EQ(failureOf(), kUnknown);
  EXPECT_EQ(window->lstfrase.items().size(), 95u);
  // This is 32300, still within 16 bits, so the list has already grown when the window's height
  // raises the error.
  EXPECT_EQ(window->lstfrase.height(), 95 * 340);
  EXPECT_EQ(window->height(), 1065);

  // 97 lines: the list's height overflows before either height is set.
  writePhraseFile(entryOfLines(97));
  EXPECT_EQ(failureOf(), kUnknown);
  EXPECT_EQ(window->lstfrase.items().size(), 97u);
  EXPECT_EQ(window->lstfrase.height(), 360);
}

// The steps build on each other: each changes what the one before left at the path. Only a missing
// file in an existing folder gives the not-found report.
TEST_F(PickerErrors, PathsThatAreNoReadableFile) {
  EXPECT_EQ(failureOf(), kUnknown) << "no folder";
  fs::create_directories(rt::testing::phraseFilePath().parent_path());
  EXPECT_EQ(failureOf(), kNotFound) << "no file";
  fs::create_directories(rt::testing::phraseFilePath());
  EXPECT_EQ(failureOf(), kUnknown) << "a folder at the path";
  fs::remove_all(rt::testing::phraseFilePath());
#ifndef _WIN32
  // Opening a FIFO to read normally waits for a writer, and none comes here, so a picker that
  // opened it that way would hang the test.
  ASSERT_EQ(::mkfifo(rt::testing::phraseFilePath().c_str(), 0600), 0);
  EXPECT_EQ(failureOf(), kUnknown) << "a FIFO";
  fs::remove(rt::testing::phraseFilePath());
  // Root reads files whatever their permission bits, so the case would not fail for it.
  if (::geteuid() != 0) {
    writePhraseFile(entryOfLines(1));
    fs::permissions(rt::testing::phraseFilePath(), fs::perms::none);
    EXPECT_EQ(failureOf(), kUnknown) << "no read permission";
    fs::permissions(rt::testing::phraseFilePath(), fs::perms::owner_all);
  }
#endif
}

// The test that a reader of every entry makes without raising, against the heights that
// raise: the same for every count of lines.
TEST(WindowHeight, FitsExactlyWhereTheHeightsRaiseNoError) {
  // The counter is wider than Integer, since a 16-bit one could never pass 32767 and end the loop.
  for (long lines = 0; lines <= 32767; ++lines) {
    const auto count = static_cast<rt::Integer>(lines);
    bool raised = false;
    try {
      // The result is dropped: only whether either of the two heights raises counts.
      phrases::windowHeight(phrases::listHeight(count));
    } catch (const rt::RuntimeError&) {
      raised = true;
    }
    ASSERT_EQ(phrases::windowHeightFits(count), !raised) << lines;
  }
}

}  // namespace
