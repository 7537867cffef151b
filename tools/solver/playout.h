// One play-through of a level with a list of shots, and what came of it as
// the event log tells it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace solver {

struct Shot {
  double angle = 0;
  double power = 0;
  // When it is fired, in ms; below 0 it goes at its place in the fixed
  // schedule below. Stored solutions give every moment (a level whose
  // blocks move wants its shots timed to them).
  double at = -1;
  // Added to its place in the schedule: the moment of firing matters in a
  // level whose blocks or levers move.
  double wait = 0;
  // A level with a detonator: a tap at (tapX, tapY) this long after the
  // shot sets the potato off where it flies; below 0, no tap.
  double tapAfter = -1;
  double tapX = 0, tapY = 0;
};

inline constexpr int kNoMissPx = 100000;  // no blast, or no figure left

struct Playout {
  bool won = false;
  int score = 0;
  int figuresLeft = -1;    // -1: unknown (the run failed)
  int fencesStanding = 0;  // fences still in place: breaking one opens a way
  int piecesMoved = 0;     // loose pieces the shots moved or removed
  // How near the last shot's blasts came to a figure left standing, in
  // stage px: a near miss is worth refining.
  int nearestMissPx = kNoMissPx;
  int shotsFired = 0;  // shots of the gun (a potato a pipe passes on is the same shot)
  bool operator==(const Playout&) const = default;
};

// Shots go at fixed times, far enough apart for the slowest potato to come
// to rest, explode and free the gun again.
inline constexpr double kFirstShotMs = 1100;
inline constexpr double kShotSpacingMs = 9000;
inline constexpr double kSettleMs = 12000;
// The spacing of this run's schedule: shorter for a level on a countdown,
// where a solution must win well inside its time. Set before any play.
double shotSpacingMs();
void setShotSpacingMs(double ms);

// When the i-th shot of the list is fired, in virtual ms.
double shotMs(const std::vector<Shot>& shots, size_t i);

// The input script of a shot list; it ends the run itself with a quit. The
// solver's own runs also dump the state at the end, to count the figures
// left, and (unless firstDump is false) as the first shot finds it.
std::string scriptFor(const std::vector<Shot>& shots, bool withDump = false, bool firstDump = true);

// When the world is dumped as the first shot of the list finds it.
double firstDumpMs(const std::vector<Shot>& shots);

// The tags of the level's fences that readPlayout counts (fenceTags in
// level_traits.h): traitsOf records those of the level it reads; a level
// none was recorded for has those of the game's own data for it.
void recordFenceTags(int level, std::vector<std::string> tags);

// Reads a play-through of level from its event log (JSON lines). before is
// the display as the first shot found it, where the log holds no dump of
// that moment.
Playout readPlayout(const std::string& events, int level, const nlohmann::json* before = nullptr);

// The display of the first dump in an event log; null when there is none.
nlohmann::json firstDisplay(const std::string& events);

}  // namespace solver
