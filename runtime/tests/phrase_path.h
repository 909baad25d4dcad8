// The path that the tests' files are written to, as the program names it.
#pragma once

#include "text.h"

inline constexpr rt::TextView kTestPath = VZ_T("d:\\vavize\\vavize.txt");
