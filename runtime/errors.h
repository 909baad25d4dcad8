// Run-time errors and their numbers, and the error trap that sends them to a report routine.
#pragma once

#include <cstdint>
#include <functional>
#include <new>
#include <stdexcept>

namespace rt {

// The error numbers the run time raises.
namespace err {
inline constexpr std::int32_t kOverflow = 6;
inline constexpr std::int32_t kOutOfMemory = 7;
inline constexpr std::int32_t kInternal = 51;
inline constexpr std::int32_t kBadFileNumber = 52;
inline constexpr std::int32_t kFileNotFound = 53;
inline constexpr std::int32_t kFileAlreadyOpen = 55;
inline constexpr std::int32_t kDeviceIo = 57;
inline constexpr std::int32_t kInputPastEnd = 62;
inline constexpr std::int32_t kTooManyFiles = 67;
inline constexpr std::int32_t kDeviceUnavailable = 68;
inline constexpr std::int32_t kPermissionDenied = 70;
inline constexpr std::int32_t kPathFileAccess = 75;
inline constexpr std::int32_t kPathNotFound = 76;
}  // namespace err

class RuntimeError : public std::runtime_error {
 public:
  explicit RuntimeError(std::int32_t number, int systemCode = 0);
  std::int32_t number() const { return number_; }
  // The host system's own code for the failure (errno, or GetLastError on Windows), for a
  // program that tells the user the system's reason; 0 when the system gave none.
  int systemCode() const { return systemCode_; }

 private:
  std::int32_t number_;
  int systemCode_;
};

[[noreturn]] void raise(std::int32_t number);
[[noreturn]] void raise(std::int32_t number, int systemCode);

// Runs body with the error trap armed: any error raised inside it goes to report, given the
// error number. A report routine of this program never returns; should one return, the
// handler simply ends there.
template <class Body, class Report>
void withErrorTrap(Body&& body, Report&& report) {
  std::int32_t number = 0;
  try {
    body();
    return;
  } catch (const RuntimeError& e) {
    number = e.number();
  } catch (const std::bad_alloc&) {
    number = err::kOutOfMemory;
  } catch (const std::length_error&) {
    number = err::kOutOfMemory;
  }
  report(number);
}

}  // namespace rt
