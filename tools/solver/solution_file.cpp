/*
 * Turns a search's win into script text and reads such text back line by line. Writer and readers
 * share one prefix, so a par line written here is found again. Header lines start with '#', which
 * does not parse as a time, so readShots passes over them.
 */
#include "solution_file.h"

#include <sstream>

namespace solver {

namespace {
constexpr const char* kParPrefix = "# par ";

bool isParLine(const std::string& line) { return line.rfind(kParPrefix, 0) == 0; }
}  // namespace

// found.solution must be set, as it is dereferenced at once.
std::string solutionFile(int level, const SearchResult& found) {
  const std::vector<Shot>& shots = *found.solution;
  std::ostringstream s;
  s << "# Level " << level << ": " << shots.size() << " shot(s) that win it from a fresh start.\n"
    << kParPrefix << shots.size() << ": " << searchedForFewer(found, shots.size()) << "\n"
    << "# Found by gorvanta-solver in " << found.candidates << " candidates.\n"
    << scriptFor(shots);
  return s.str();
}

std::optional<int> readPar(const std::string& text) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!isParLine(line)) continue;
    std::istringstream rest(line.substr(std::string(kParPrefix).size()));
    int par = 0;
    // The number ends at the colon: "# par 2: every" gives 2. Without a positive number, the scan
    // goes on to later lines.
    if (rest >> par && par > 0) return par;
  }
  return std::nullopt;
}

std::vector<Shot> readShots(const std::string& text) {
  std::istringstream in(text);
  std::vector<Shot> shots;
  for (std::string line; std::getline(in, line);) {
    std::istringstream s(line);
    double t = 0;
    std::string verb;
    Shot shot;
    if (!(s >> t >> verb)) continue;
    if (verb == "shot" && s >> shot.angle >> shot.power) {
      shot.at = t;
      shots.push_back(shot);
    } else if (verb == "tap" && !shots.empty() && s >> shots.back().tapX >> shots.back().tapY) {
      // The delay counts from the shot: fired at 1100, tapped at 1500, it is 400.
      shots.back().tapAfter = t - shots.back().at;
    }
  }
  return shots;
}

std::string withPar(const std::string& text, size_t par, const std::string& searched) {
  const std::string parLine = kParPrefix + std::to_string(par) + ": " + searched + "\n";
  std::istringstream in(text);
  std::string out;
  bool placed = false;
  for (std::string line; std::getline(in, line);) {
    if (isParLine(line)) {
      if (!placed) out += parLine;
      placed = true;
      continue;
    }
    if (!placed && line.rfind('#', 0) != 0) {
      out += parLine;
      placed = true;
    }
    out += line + "\n";
    // True only after the first line, when out holds just that line and its newline.
    if (!placed && out.size() == line.size() + 1) {
      out += parLine;
      placed = true;
    }
  }
  if (!placed) out += parLine;
  return out;
}

}  // namespace solver
