/*
 * Turns a solution file's text into a par and timed steps, and grades a win against that par.
 * starsForWin goes through storedSolution, which hands the text to parseSolution; without a file
 * or a par the grade comes from results::starsFor. Nothing is cached, so each call opens the file
 * again.
 */
#include "rules/stored_solution.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "levels/reader/data_files.h"
#include "store/level_results.h"

namespace rules {

namespace {
// Solution files are a few lines; anything much larger is no solution file.
constexpr std::streamsize kMaxFileBytes = 64 * 1024;
constexpr int kBandAbovePar = 2;

// "# par 3: ..." gives 3; anything else nothing.
std::optional<int> parOf(const std::string& line) {
  std::istringstream in(line);
  std::string hash, word;
  int n = 0;
  char colon = 0;
  if (!(in >> hash >> word >> n >> colon) || hash != "#" || word != "par" || colon != ':' || n < 1) return std::nullopt;
  return n;
}
}  // namespace

StoredSolution parseSolution(const std::string& text) {
  StoredSolution out;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) continue;
    if (line[0] == '#') {
      // The first header that gives a par counts, and it may stand below the steps.
      if (!out.par) out.par = parOf(line);
      continue;
    }
    std::istringstream in(line);
    SolutionStep step;
    std::string verb;
    if (!(in >> step.time >> verb)) continue;
    if (verb != "shot" && verb != "tap") continue;  // quit, and lines of no use here
    step.tap = verb == "tap";
    if (in >> step.a >> step.b) out.steps.push_back(step);
  }
  return out;
}

std::optional<StoredSolution> storedSolution(int level) {
  std::ifstream in(levels::dataPath("solutions/level" + std::to_string(level) + ".txt"), std::ios::binary);
  if (!in) return std::nullopt;
  // One byte beyond the limit is asked for, so the read count tells an oversized file from one of
  // exactly 65536 bytes.
  std::string text(static_cast<size_t>(kMaxFileBytes) + 1, '\0');
  in.read(text.data(), kMaxFileBytes + 1);
  if (in.gcount() > kMaxFileBytes) return std::nullopt;
  text.resize(static_cast<size_t>(in.gcount()));
  return parseSolution(text);
}

int starsForWin(int level, int shotsUsed, int shotsLeft, int shotsAllowed, bool hinted) {
  int stars = results::starsFor(shotsLeft, shotsAllowed);
  if (auto solution = storedSolution(level); solution && solution->par) {
    const int par = *solution->par;
    // With par 3, three shots earn 3 stars, four or five earn 2, six earn 1.
    stars = shotsUsed <= par ? 3 : shotsUsed <= par + kBandAbovePar ? 2 : 1;
  }
  return hinted ? std::min(stars, 2) : stars;
}

}  // namespace rules
