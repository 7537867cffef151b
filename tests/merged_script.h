// Two input scripts as one: their lines in the order of their times (lines
// of the same time keep the order of a before b), comments and blank lines
// left out.
#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

inline std::string mergedScript(const std::string& a, const std::string& b) {
  std::vector<std::pair<double, std::string>> lines;
  for (const std::string* text : {&a, &b}) {
    std::istringstream in(*text);
    for (std::string line; std::getline(in, line);)
      if (!line.empty() && line[0] != '#') lines.emplace_back(std::stod(line), line);
  }
  std::stable_sort(lines.begin(), lines.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  std::string out;
  for (const auto& [t, line] : lines) out += line + "\n";
  return out;
}
