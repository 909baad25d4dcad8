// Every event reaches its handler through the window's one dispatch point, and nothing a
// handler lets through goes on from there into the window system.
#include <gtest/gtest.h>

#include <stdexcept>

#include "forms/form.h"
#include "testing/test_support.h"

namespace {

using namespace rt::forms;

constexpr auto kControls =
    resolve({button("cmdBoton", "&Botón", {120, 120, 1215, 375})}, {"cmdBoton"});
constexpr FormLayout kLayout{"frmPrueba", "Prueba", {0, 0, 3000, 600},
                             {"MS Sans Serif", 8.25, 400, false, false, false, 0},
                             kControls.controls, kControls.stacking};

class TestWindow : public Form {
 public:
  TestWindow() : Form(kLayout) {}
  PushButton& cmdBoton = find<PushButton>("cmdBoton");
};

class Dispatch : public rt::testing::RuntimeTest {};

TEST_F(Dispatch, AnErrorThatNoHandlerTrappedEndsTheProgramThere) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TestWindow window;
  window.cmdBoton.onClick = [] { throw std::runtime_error("sin trampa"); };
  EXPECT_DEATH(window.cmdBoton.click(), "");
}

}  // namespace
