// A level's stored winning line, read at run time from
// data/solutions/levelN.txt: the shots (and taps) that win the level from a
// fresh start, and its par, the fewest shots the level is known to be won
// in, from a header line "# par N: how hard fewer were looked for".
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rules {

struct SolutionStep {
  double time = 0;  // virtual ms from the level's start
  bool tap = false;
  double a = 0, b = 0;  // a shot's angle and power, or a tap's stage x and y
};

struct StoredSolution {
  std::optional<int> par;
  std::vector<SolutionStep> steps;
};

// Nothing when the level has no readable solution file.
std::optional<StoredSolution> storedSolution(int level);
// The same, from the text of a solution file.
StoredSolution parseSolution(const std::string& text);

// The stars a win earns. With a par: three in par shots or fewer, two for up
// to two more, one otherwise; without one, from the shots left over. A win
// the hint helped with earns two at most.
int starsForWin(int level, int shotsUsed, int shotsLeft, int shotsAllowed, bool hinted);

}  // namespace rules
