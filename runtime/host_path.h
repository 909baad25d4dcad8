// Where a program path ("d:\vavize\vavize.txt") is on the host.
#pragma once

#include <string>

#include "text.h"

namespace rt {

// Drive D: is the user's data folder and the backslashes become slashes; another drive
// raises error 68. (Windows opens the program's paths as they stand.)
std::string hostPath(TextView programPath);

}  // namespace rt
