/*
 * Reads the number at the start of a text, rounds numbers to 16 bits and writes them back as
 * digits. One scanner serves both prefix functions, so value and span always agree. It collects
 * the digits and a decimal exponent, and leaves the exact conversion to std::from_chars.
 */
#include "conversions.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "errors.h"

namespace rt {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The number read, and where it lies.
struct Reading {
  double value;
  NumberSpan span;
};

// For "  -12.50e1x" the digits are 1250, the shift -2 and the exponent 1, so 1250e-1 gives -125
// with the span at 2, length 8.
Reading readNumericPrefix(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && isBlank(s[i])) ++i;
  bool negative = false;
  const std::size_t at = i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';

  // The mantissa's digits, gathered without leading zeros, and where the decimal point falls.
  std::string digits;
  long long pointShift = 0;  // decimal exponent contributed by the mantissa's digits
  bool anyDigit = false;
  for (; i < s.size() && isDigit(s[i]); ++i) {
    anyDigit = true;
    if (digits.empty() && s[i] == '0') continue;
    if (digits.size() < 800) digits.push_back(s[i]); else ++pointShift;
  }
  if (i < s.size() && s[i] == '.') {
    for (++i; i < s.size() && isDigit(s[i]); ++i) {
      anyDigit = true;
      // A zero right after the point is not stored but still moves the point: .005 becomes 5 with
      // a shift of -3.
      if (digits.empty() && s[i] == '0') { --pointShift; continue; }
      if (digits.size() < 800) { digits.push_back(s[i]); --pointShift; }
    }
  }
  // A lone sign or point is no number, so the span is empty.
  if (!anyDigit) return {0.0, {at, 0}};

  long long exponent = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    std::size_t j = i + 1;
    bool expNegative = false;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) expNegative = s[j++] == '-';
    // The exponent letter belongs to the number only if a digit follows: "3e+" reads as 3, length
    // 1.
    if (j < s.size() && isDigit(s[j])) {
      for (; j < s.size() && isDigit(s[j]); ++j)
        if (exponent < 100000) exponent = exponent * 10 + (s[j] - '0');
      if (expNegative) exponent = -exponent;
      i = j;
    }
  }
  const NumberSpan span{at, i - at};
  if (digits.empty()) return {negative ? -0.0 : 0.0, span};

  // Magnitude of the leading digit decides overflow and underflow before any parsing.
  const long long magnitude = static_cast<long long>(digits.size()) + pointShift + exponent;
  double value;
  if (magnitude > 400) {
    value = std::numeric_limits<double>::infinity();
  } else if (magnitude < -400) {
    value = 0.0;
  } else {
    const std::string normal = digits + "e" + std::to_string(pointShift + exponent);
    const auto res = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    // from_chars leaves value unset when out of range, so it is chosen here.
    if (res.ec == std::errc::result_out_of_range)
      value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return {negative ? -value : value, span};
}

}  // namespace

double numericPrefix(std::string_view s) { return readNumericPrefix(s).value; }

NumberSpan numericPrefixSpan(std::string_view s) { return readNumericPrefix(s).span; }

Integer roundToInteger(double value) {
  // Written as a negation so that NaN, which fails every comparison, also raises the error.
  // 32767.5 passes but rounds to 32768, which is left to toInteger.
  if (!(value >= -32768.5 && value <= 32767.5)) raise(err::kOverflow);
  const double rounded = std::nearbyint(value);  // the default rounding mode: halves to even
  return toInteger(static_cast<long long>(rounded));
}

Text integerText(Integer value) {
  const std::string digits = std::to_string(value);
  return Text(digits.begin(), digits.end());
}

}  // namespace rt
