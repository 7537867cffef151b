#include "store/number_text.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace property {

namespace {

size_t digitsFrom(std::string_view s, size_t i) {
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  return i;
}

bool isPlainDecimal(std::string_view s) {
  size_t i = digitsFrom(s, 0);
  bool digits = i > 0;
  if (i < s.size() && s[i] == '.') {
    size_t fraction = digitsFrom(s, i + 1);
    digits = digits || fraction > i + 1;
    i = fraction;
  }
  if (!digits) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    size_t exponent = digitsFrom(s, j);
    if (exponent == j) return false;
    i = exponent;
  }
  return i == s.size();
}

// The decimal digits and exponent of the shortest "%e" form that reads
// back as the value: d.ddd x 10^exponent.
struct Scientific {
  std::string digits;
  int exponent = 0;
};

Scientific shortestScientific(double value) {
  char buffer[40];
  for (int precision = 0;; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*e", precision, value);
    if (precision >= 16 || std::strtod(buffer, nullptr) == value) break;
  }
  Scientific s;
  const char* p = buffer;
  for (; *p != 'e'; ++p)
    if (*p != '.') s.digits += *p;
  s.exponent = std::atoi(p + 1);
  while (s.digits.size() > 1 && s.digits.back() == '0') s.digits.pop_back();
  return s;
}

// A whole number is written with every digit it has, not the shortest
// digits padded with zeros.
std::string fixedForm(const Scientific& s, double value) {
  const int n = static_cast<int>(s.digits.size());
  if (s.exponent < 0) return "0." + std::string(-s.exponent - 1, '0') + s.digits;
  if (s.exponent >= n - 1) {
    char whole[320];
    std::snprintf(whole, sizeof whole, "%.0f", value);
    return whole;
  }
  return s.digits.substr(0, s.exponent + 1) + "." + s.digits.substr(s.exponent + 1);
}

std::string exponentForm(const Scientific& s) {
  std::string text = s.digits.substr(0, 1);
  if (s.digits.size() > 1) text += "." + s.digits.substr(1);
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "e%c%02d", s.exponent < 0 ? '-' : '+', std::abs(s.exponent));
  return text + exponent;
}

}  // namespace

std::optional<double> parseDecimal(std::string_view s) {
  if (!isPlainDecimal(s)) return std::nullopt;
  const std::string text(s);
  errno = 0;
  const double value = std::strtod(text.c_str(), nullptr);
  // Beyond a double, or a nonzero number below its smallest; tiny numbers
  // that a double still holds read as they are.
  if (errno == ERANGE && (std::isinf(value) || value == 0)) return std::nullopt;
  return value;
}

std::string shortestDecimal(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  const std::string sign = value < 0 ? "-" : "";
  const Scientific s = shortestScientific(std::fabs(value));
  std::string fixed = fixedForm(s, std::fabs(value)), exponent = exponentForm(s);
  return sign + (exponent.size() < fixed.size() ? exponent : fixed);
}

}  // namespace property
