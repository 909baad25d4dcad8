/*
 * Tries nearby heights in a fixed order of preference, starting with the one asked for.
 */
#include "qt/border_rows.h"

#include <cmath>
#include <initializer_list>

namespace rt::qt {

int heightShowingBottomBorder(int top, int height, double ratio) {
  for (const int change : {0, 1, -1, 2}) {
    // At ratio 1.5, top 0 and height 10, the edge 13.5 fails; height 11 gives 15.0 and is taken.
    const double edge = (top + height + change - 1) * ratio;
    if (edge - std::floor(edge) < 0.5 - 1e-6) return height + change;
  }
  return height;
}

}  // namespace rt::qt
