// Where the window tests of each backend start: a phrase file of two entries, the draw
// that picks the second (two lines), and the program's window made and shown by
// makeAndShow(), which each backend's fixture follows with a look at its native window.
#pragma once

#include <memory>
#include <string_view>

#include "frm_presentacion.h"
#include "testing/test_support.h"

namespace app::testing {

class WindowTestFixture : public rt::testing::RuntimeTest {
 protected:
  // The second entry's first line is the backend's to choose (accents, say).
  explicit WindowTestFixture(std::string_view secondEntryFirstLine)
      : secondEntryFirstLine_(secondEntryFirstLine) {}

  void SetUp() override {
    RuntimeTest::SetUp();
    rt::testing::writePhraseFile("$\n2\n*\n1\nuno\n*\n2\n" + std::string(secondEntryFirstLine_) +
                                 "\ndos b\n*\n");
    rt::testing::drawWith(0.9f);  // entry 2: two lines
  }
  void TearDown() override {
    window.reset();
    RuntimeTest::TearDown();
  }
  void makeAndShow() {
    window = std::make_unique<FrmPresentacion>();
    window->loadAndShow();
  }

  std::unique_ptr<FrmPresentacion> window;

 private:
  std::string_view secondEntryFirstLine_;
};

}  // namespace app::testing
