/*
 * Checks the conversions between text and numbers and the 16-bit integer arithmetic. Reading a
 * number from text is lenient: what cannot be read gives 0 and raises no error. Rounding and
 * arithmetic are strict: a result outside -32768 to 32767 raises the overflow error, which
 * errorRaisedBy catches and returns as a number.
 */
#include "conversions.h"

#include <cmath>
#include <gtest/gtest.h>

#include "errors.h"
#include "testing/test_support.h"

namespace {

using rt::testing::errorRaisedBy;

// Reading stops at the first character that cannot continue the number. D serves as an exponent
// letter like E, an exponent without digits is dropped ("7e+" is 7), and a comma is no decimal
// point, so "1,5" is 1.
TEST(NumericPrefix, ReadsTheNumberThatBeginsTheText) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"3", 3},          {"12 refranes", 12}, {"doce", 0},       {"2.5", 2.5},
      {"  -4", -4},      {"\t+7x", 7},        {".5", 0.5},        {"1e3", 1000},
      {"1D2", 100},      {"2E-1z", 0.2},      {"1e", 1},          {"7e+", 7},
      {"-", 0},          {"", 0},             {".", 0},           {" 1 2", 1},
      {"00012", 12},     {"-0", 0},           {"40000", 40000},   {"0.000", 0},
      {"1,5", 1},        {"$3", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(rt::numericPrefix(c.text), c.value) << c.text;
}

// The position is counted after leading blanks, even when nothing is read: " -x" gives position 1
// and length 0. A closing point belongs to the number, so "5." has length 2.
TEST(NumericPrefix, TellsWhichBytesItRead) {
  const struct {
    const char* text;
    std::size_t at, length;
  } cases[] = {
      {"3", 0, 1},      {"  -4 x", 2, 2}, {"2.52.5", 0, 4}, {"2e5e5", 0, 3}, {"7e+", 0, 1},
      {"5.", 0, 2},     {".5", 0, 2},     {"doce", 0, 0},   {" -x", 1, 0},   {"1D2z", 0, 3},
  };
  for (const auto& c : cases) {
    const rt::NumberSpan span = rt::numericPrefixSpan(c.text);
    EXPECT_EQ(span.at, c.at) << c.text;
    EXPECT_EQ(span.length, c.length) << c.text;
  }
}

// Out of range for a double is infinity or zero here, not an error; the long strings check that
// length alone does no harm either.
TEST(NumericPrefix, HugeAndTinyNumbersDoNotFail) {
  EXPECT_TRUE(std::isinf(rt::numericPrefix("1e400")));
  EXPECT_TRUE(std::isinf(rt::numericPrefix(std::string(5000, '9'))));
  EXPECT_EQ(rt::numericPrefix("1e-400"), 0.0);
  EXPECT_EQ(rt::numericPrefix("0." + std::string(5000, '0') + "1"), 0.0);
  EXPECT_DOUBLE_EQ(rt::numericPrefix("12" + std::string(1000000, 'x')), 12);
}

TEST(RoundToInteger, HalvesGoToTheEvenNeighbour) {
  const struct {
    double value;
    int rounded;
  } cases[] = {{2.5, 2},     {3.5, 4},          {-2.5, -2},       {-3.5, -4},
               {0.49, 0},    {32767.4, 32767},  {-32768.5, -32768}, {1.5, 2},
               {-0.5, 0},    {32766.5, 32766}};
  for (const auto& c : cases) EXPECT_EQ(rt::roundToInteger(c.value), c.rounded) << c.value;
}

// The range is tested on the rounded value: 32767.5 goes to the even 32768 and overflows, while
// -32768.5 goes to -32768 and fits. NaN and the infinities overflow too.
TEST(RoundToInteger, OutsideTheRangeIsOverflow) {
  for (double v : {32767.5, 40000.0, -32768.51, -40000.0, double(INFINITY), -double(INFINITY), double(NAN)})
    EXPECT_EQ(errorRaisedBy([v] { rt::roundToInteger(v); }), rt::err::kOverflow) << v;
}

// The values lie close to the limits: 93 * 340 = 31620 fits, but 97 * 340 = 32980 and 31960 + 1100
// = 33060 do not.
TEST(IntegerArithmetic, ResultsOutside16BitsAreOverflow) {
  EXPECT_EQ(rt::add(32766, 1), 32767);
  EXPECT_EQ(rt::subtract(-32767, 1), -32768);
  EXPECT_EQ(rt::multiply(93, 340), 31620);
  EXPECT_EQ(errorRaisedBy([] { rt::add(32767, 1); }), rt::err::kOverflow);
  EXPECT_EQ(errorRaisedBy([] { rt::add(31960, 1100); }), rt::err::kOverflow);
  EXPECT_EQ(errorRaisedBy([] { rt::subtract(-32768, 1); }), rt::err::kOverflow);
  EXPECT_EQ(errorRaisedBy([] { rt::multiply(97, 340); }), rt::err::kOverflow);
}

// The lowest value is a case of its own, because 32768 without its sign does not fit in 16 bits.
TEST(IntegerText, DigitsWithMinusAndNoLeadingSpace) {
  EXPECT_EQ(rt::integerText(0), VZ_T("0"));
  EXPECT_EQ(rt::integerText(10), VZ_T("10"));
  EXPECT_EQ(rt::integerText(-4), VZ_T("-4"));
  EXPECT_EQ(rt::integerText(32767), VZ_T("32767"));
  EXPECT_EQ(rt::integerText(-32768), VZ_T("-32768"));
}

}  // namespace
