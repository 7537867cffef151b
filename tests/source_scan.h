// Reading the game's own source tree from a test: where it is, its files
// under a folder, and the string literals and code of a C++ or script file
// line by line (comments left out).
#pragma once

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace source_scan {

namespace fs = std::filesystem;

// The checkout this test was built from, or the one GORVANTA_CHECKOUT
// names, to check another from this build.
inline fs::path root() {
  if (const char* other = std::getenv("GORVANTA_CHECKOUT"); other && *other) return other;
  return GORVANTA_SOURCE_DIR;
}

inline std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// One line of a source file: its code with every literal and comment
// blanked, and the literals it holds.
struct Line {
  int number = 0;
  std::string code;
  std::vector<std::string> literals;
};

// Splits a C-like source (C++, JavaScript) into lines of code and literals.
// Comments are dropped; "..." and '...' literals are collected (a JavaScript
// file's single quotes are text, a C++ file's hold one character), raw C++
// strings R"(...)" too.
inline std::vector<Line> scanLines(const std::string& text, bool singleQuotesAreText) {
  std::vector<Line> lines(1);
  lines.back().number = 1;
  auto newline = [&] {
    lines.push_back({});
    lines.back().number = static_cast<int>(lines.size());
  };
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    const char c = text[i];
    if (c == '\n') {
      newline();
      ++i;
    } else if (c == '/' && i + 1 < n && text[i + 1] == '/') {
      while (i < n && text[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
      i += 2;
      while (i + 1 < n && !(text[i] == '*' && text[i + 1] == '/')) {
        if (text[i] == '\n') newline();
        ++i;
      }
      i += 2;
    } else if (c == 'R' && i + 1 < n && text[i + 1] == '"' && (i == 0 || !std::isalnum(text[i - 1]))) {
      const size_t open = text.find('(', i + 2);
      if (open == std::string::npos) break;
      const std::string close = ")" + text.substr(i + 2, open - i - 2) + "\"";
      const size_t end = text.find(close, open);
      const std::string body = text.substr(open + 1, (end == std::string::npos ? n : end) - open - 1);
      lines.back().literals.push_back(body);
      for (char b : body)
        if (b == '\n') newline();
      lines.back().code += "\"\"";
      i = end == std::string::npos ? n : end + close.size();
    } else if (c == '"' || c == '`' || (c == '\'' && singleQuotesAreText)) {
      std::string lit;
      ++i;
      while (i < n && text[i] != c && text[i] != '\n') {
        if (text[i] == '\\' && i + 1 < n) lit += text[i++];
        lit += text[i++];
      }
      ++i;
      lines.back().literals.push_back(lit);
      lines.back().code += "\"\"";
    } else if (c == '\'') {
      // A character literal; a digit separator (1'000) is not one.
      if (i > 0 && std::isalnum(static_cast<unsigned char>(text[i - 1]))) {
        ++i;
        continue;
      }
      ++i;
      while (i < n && text[i] != '\'' && text[i] != '\n') i += text[i] == '\\' ? 2 : 1;
      ++i;
      lines.back().code += "' '";
    } else {
      lines.back().code += c;
      ++i;
    }
  }
  return lines;
}

}  // namespace source_scan
