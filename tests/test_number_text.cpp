// The save files' numbers are read and written by hand so that every build
// keeps the same text; natively they must agree with the standard library.
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "store/number_text.h"

namespace {

// Without a precision, to_chars writes the shortest text that reads back as the same double. That
// is at most 24 characters, so the buffer cannot run out and ec needs no check. No terminator is
// written, hence the string is cut at end.
std::string standardText(double v) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, end);
}

TEST(NumberText, WritesWhatTheStandardLibraryWritesForEveryKindOfDouble) {
  // Many of these sit where the notation changes: 0.001 stays plain because 1e-03 is no shorter,
  // while 1e-4 becomes 1e-04.
  const double cases[] = {1,    0,       -0.0,  0.5,    0.1,     0.3,   1.0 / 3,  100,     1e20,   1e21,
                          1e22, 1e-5,    1e-4,  123456, 1234567, 1.5e7, 2.5e-300, 1e300,   -42,    0.7,
                          255,  1024.25, 9.999, 1e16,   1e15,    12e15, 5e-324,   1.7e308, 4.35,   0.001,
                          7e-7, 123e-9,  65536, 1e100,  3.14159, -1e-7, 99999.5,  0.0625,  100000, 1e6};
  for (double v : cases) EXPECT_EQ(property::shortestDecimal(v), standardText(v)) << v;
  // A fixed seed repeats the same bit patterns on every run. They spread over all exponents; those
  // that form an infinity or NaN are skipped.
  std::mt19937_64 random(20270101);
  for (int i = 0; i < 20000; ++i) {
    uint64_t bits = random();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v)) continue;
    ASSERT_EQ(property::shortestDecimal(v), standardText(v)) << bits;
  }
  // Random bits rarely give everyday magnitudes, so these are drawn separately.
  std::uniform_real_distribution<double> plain(-1000, 1000);
  for (int i = 0; i < 20000; ++i) {
    const double v = plain(random);
    ASSERT_EQ(property::shortestDecimal(v), standardText(v)) << v;
  }
}

TEST(NumberText, ReadsPlainDecimalsAndRefusesEverythingElse) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"12", 12},
      {"0.5", 0.5},
      {".5", 0.5},
      {"3.", 3},
      {"1e-3", 1e-3},
      {"2.5E+4", 2.5e4},
      {"007", 7},
      {"", std::nullopt},
      {".", std::nullopt},
      {"e5", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"-1", std::nullopt},
      {"+1", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"0x10", std::nullopt},
      {"1e400", std::nullopt},
      {"1e-400", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1,5", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(property::parseDecimal(c.text), c.value) << '"' << c.text << '"';
  // Reading must give back exactly the double that was written, down to subnormals. Negative
  // values are left out because parseDecimal takes no sign.
  for (double v : {0.1, 1.0 / 3, 1e-300, 123456.789, 5e-324 * 3})
    EXPECT_EQ(property::parseDecimal(property::shortestDecimal(v)), v);
}

}  // namespace
