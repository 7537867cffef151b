/*
 * Formats a par as a script comment and parses it back, both through the same prefix.
 */
#include "stored_par.h"

#include <sstream>

namespace solver {

namespace {
constexpr const char* kPrefix = "# par ";
}  // namespace

std::string parLine(int par, const std::string& searchedForFewer) {
  return kPrefix + std::to_string(par) + ": " + searchedForFewer;
}

std::optional<int> readPar(const std::string& script) {
  std::istringstream in(script);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(kPrefix, 0) != 0) continue;
    std::istringstream rest(line.substr(std::string(kPrefix).size()));
    int par = 0;
    // A par line with no number, or one below 1, is skipped for a later one.
    if (rest >> par && par > 0) return par;
  }
  return std::nullopt;
}

}  // namespace solver
