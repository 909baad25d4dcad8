// Every event reaches its handler through the window's one dispatch point, and nothing a
// handler lets through goes on from there into the window system.
#include <gtest/gtest.h>

#include <stdexcept>

#include "testing/button_window.h"
#include "testing/test_support.h"

namespace {

class Dispatch : public rt::testing::RuntimeTest {};

TEST_F(Dispatch, AnErrorThatNoHandlerTrappedEndsTheProgramThere) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  rt::testing::ButtonWindow window;
  window.cmdBoton.onClick = [] { throw std::runtime_error("sin trampa"); };
  EXPECT_DEATH(window.cmdBoton.click(), "");
}

}  // namespace
