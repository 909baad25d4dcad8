// The layout of the program's one window, frmPresentación.
#pragma once

#include "forms/layout.h"

namespace app {

extern const rt::forms::FormLayout kPresentacionLayout;

}  // namespace app
