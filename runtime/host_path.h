// Where a program path ("d:\vavize\vavize.txt") is on the host.
#pragma once

#include <string>

#include "text.h"

namespace rt {

// On Windows the path as it stands; elsewhere drive D: is the user's data folder and the
// backslashes become slashes. Another drive raises error 68.
std::string hostPath(TextView programPath);

}  // namespace rt
