// The second mode of the fuzz target: recontar on any file. It either refuses and writes
// nothing, or writes a file that differs from the old one only in the number of its count
// line and an end line added at its end, which holds the number of entries found, on which
// revisar finds no count error, and which a second recontar leaves as it is.
#pragma once

#include <string>

#include "phrase_file_check.h"

namespace fuzz {

void setUpRecount();
void checkRecount(const Input& input);

}  // namespace fuzz
