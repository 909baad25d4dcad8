// The harness itself, where a fault would let other tests pass or hang unseen.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "program.h"
#include "testing/test_support.h"

namespace {

namespace fs = std::filesystem;

class Harness : public rt::testing::RuntimeTest {};

TEST_F(Harness, APhraseFileThatCannotBeWrittenIsAFailure) {
  fs::create_directories(rt::testing::phraseFilePath());  // a folder in the file's place
  EXPECT_THROW(rt::testing::writePhraseFile("$\n1\n*\ns\nx\n*\n"), std::runtime_error);
  fs::remove_all(rt::testing::phraseFilePath());
}

int boxesElsewhere = 0;

TEST_F(Harness, EachTestRecordsTheBoxesAgain) {
  // As a test left it that failed before it took back the real boxes it answered.
  rt::setMessageBoxHandlerForTesting([](const rt::MessageBoxRecord&) { ++boxesElsewhere; });
  SetUp();
  rt::messageBox(VZ_T("Error Desconocido"), rt::style::kCritical);
  EXPECT_EQ(boxesElsewhere, 0);
  ASSERT_EQ(rt::testing::shownBoxes().size(), 1u);
  EXPECT_EQ(rt::testing::utf8(rt::testing::shownBoxes().front().prompt), "Error Desconocido");
}

}  // namespace
