/*
 * Checks the height of the window's client area for several window frames and resolutions. The
 * inputs are rebuilt from a line count: the outer height in twips and the list's bottom in pixels.
 * The result is the outer height less the frame, or the list's bottom plus a margin where that is
 * more.
 */
#include "forms/client_height.h"

#include <gtest/gtest.h>

namespace {

// The program's window: the list's top at 600 twips, 340 twips a line, an outer height of
// the list's height plus 1100 twips.
struct Case {
  const char* frame;
  int dpi;
  int lines;
  // The height in pixels that the frame takes from the outer height.
  int framePixels;
  int clientPixels;
};

int px(int twips, int dpi) { return rt::forms::twipsToPixels(twips, dpi); }

TEST(ClientHeight, TheOuterHeightWhereTheFrameLeavesRoomElseTheListAndItsMargin) {
  const Case cases[] = {
      {"none", 96, 1, 0, 96},              {"classic", 96, 1, 24, 72},
      {"openbox", 96, 1, 22, 74},          {"xfwm4", 96, 1, 34, 71},
      {"mutter, kwin", 96, 1, 37, 71},     {"classic", 96, 3, 24, 117},
      {"xfwm4", 96, 3, 34, 116},           {"mutter, kwin", 96, 3, 37, 116},
      {"openbox", 144, 3, 29, 183},        {"classic", 144, 1, 36, 108},
      {"kwin", 144, 1, 53, 106},           {"kwin", 144, 3, 53, 174},
      {"classic", 192, 1, 48, 144},        {"mutter", 192, 1, 74, 141},
      {"39 px", 96, 1, 39, 71},            {"56 px", 144, 3, 56, 174},
  };
  // One line at 96 DPI, 15 twips a pixel: the outer height is 1440 twips or 96 px, and the list
  // ends at 40 + 23 = 63. A 24 px frame leaves 72; a 34 px frame would leave 62, so 63 + 8 = 71 is
  // expected.
  for (const Case& c : cases) {
    const int height = c.lines * 340;
    const int listBottom = px(600, c.dpi) + px(height, c.dpi);
    EXPECT_EQ(rt::forms::clientHeightPixels(height + 1100, c.framePixels, listBottom, c.dpi),
              c.clientPixels)
        << c.frame << " frame of " << c.framePixels << " px at " << c.dpi << " DPI, "
        << c.lines << " line(s)";
  }
}

}  // namespace
