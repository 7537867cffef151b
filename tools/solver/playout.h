// One play-through of a level by the game binary, headless and from a fresh
// start, with a list of shots; what came of it is read from the event log.
#pragma once

#include <string>
#include <vector>

namespace solver {

struct Shot {
  double angle = 0;
  double power = 0;
};

struct Playout {
  bool won = false;
  int score = 0;
  int figuresLeft = -1;    // -1: unknown (the run failed)
  int fencesStanding = 0;  // fences still in place: breaking one opens a way
  int shotsFired = 0;
};

// Shots go at fixed times, far enough apart for the slowest potato to come
// to rest, explode and free the gun again.
inline constexpr double kFirstShotMs = 1100;
inline constexpr double kShotSpacingMs = 9000;
inline constexpr double kSettleMs = 12000;

// The input script of a shot list; it ends the run itself with a quit. The
// solver's own runs also dump the state at the end, to count the figures left.
std::string scriptFor(const std::vector<Shot>& shots, bool withDump = false);

class Player {
 public:
  Player(std::string gameBinary, int level, std::string workDir);
  Playout play(const std::vector<Shot>& shots, int id) const;

 private:
  std::string game_;
  int level_;
  std::string work_;
};

}  // namespace solver
