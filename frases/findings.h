// What revisar tells about a phrase file: errors (some run of the window ends in a report)
// and warnings, each at its line, and the summary after them.
#pragma once

#include <string>
#include <vector>

#include "review.h"

namespace frases {

struct Finding {
  long line;
  bool error;
  std::string message;
};

// In the order of their lines.
std::vector<Finding> findingsOf(const Review& review);

bool hasErrors(const std::vector<Finding>& findings);

// "ARCHIVO:LÍNEA: error: …" or "ARCHIVO:LÍNEA: aviso: …", one a line.
std::string findingLines(const std::string& path, const std::vector<Finding>& findings);

// Entries found, the declared count, the encoding and the line ends.
std::string summaryOf(const Review& review, const std::vector<Finding>& findings);

// Why a file cannot be opened or read: the program's own words where they say all there is,
// the system's reason (systemCode, when it gave one) otherwise.
std::string readFailureReason(std::int32_t errorNumber, int systemCode);

// What the window says when the file cannot be opened or read, and what to do about it.
std::string readFailureText(const std::string& path, std::int32_t errorNumber,
                            int systemCode = 0);

}  // namespace frases
