// The search, end to end: what it writes must win when the game plays it,
// in the shots its par line says.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "beam_search.h"
#include "level_traits.h"
#include "playout.h"
#include "session_player.h"
#include "solution_file.h"
#include "worker_pool.h"

namespace {

namespace fs = std::filesystem;

fs::path scratch(const std::string& what) {
  return solver::scratchRoot() / ("gorvanta-search-test-" + std::to_string(::getpid()) + "-" + what);
}

// The event log of the game playing a solution file as it is.
std::string playFile(int level, const std::string& text) {
  const fs::path dir = scratch("replay");
  fs::create_directories(dir);
  std::ofstream(dir / "solution.txt") << text;
  const std::string cmd = std::string(GORVANTA_BINARY) + " --headless --scene level" + std::to_string(level) +
                          " --data-dir " + (dir / "data").string() + " --script " + (dir / "solution.txt").string() +
                          " --events - 2>/dev/null";
  std::string log;
  if (FILE* pipe = popen(cmd.c_str(), "r")) {
    char buf[65536];
    for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) log.append(buf, n);
    pclose(pipe);
  }
  fs::remove_all(dir);
  return log;
}

struct Solved {
  solver::SearchResult search;
  solver::Playout replay;  // the written file played by a game process
  std::optional<int> par;  // read back from the written file
};

Solved solve(int level) {
  const auto traits = solver::readTraits(GORVANTA_SOURCE_DIR, level);
  Solved s;
  {
    solver::WorkerPool pool(level, 3, scratch("pool"));
    std::FILE* quiet = std::fopen("/dev/null", "w");
    s.search = solver::beamSearch(pool, traits, quiet);
    std::fclose(quiet);
  }
  if (!s.search.solution) return s;
  const std::string file = solver::solutionFile(level, s.search);
  s.replay = solver::readPlayout(playFile(level, file), level);
  s.par = solver::readPar(file);
  return s;
}

// Level 17's first shot must knock a box off its ledge, which clears no
// figure and breaks no fence: only the moved box tells that shot from a
// miss. Every single shot fails there, so a par of 2 or more is proven on
// the grid, and the win found is as long as its par.
TEST(SolverSearch, KeepsAShotThatOnlyMovesTheWorldAndProvesItsParOnTheGrid) {
  const Solved s = solve(17);
  ASSERT_TRUE(s.search.solution);
  const int shots = static_cast<int>(s.search.solution->size());
  EXPECT_GE(shots, 2);
  EXPECT_TRUE(s.replay.won);
  EXPECT_EQ(s.replay.shotsFired, shots);
  EXPECT_EQ(s.par, shots);
  ASSERT_EQ(s.search.depths.size(), static_cast<size_t>(shots));
  EXPECT_EQ(s.search.depths.front().coarse, s.search.gridSize);
  EXPECT_EQ(s.search.singleWins, 0u);
}

// Level 24's figures on the left shelves need the arrow turned back past
// upright from a gun on the left.
TEST(SolverSearch, TurnsTheArrowPastUprightWhereTheFiguresAreBehindTheGun) {
  const Solved s = solve(24);
  ASSERT_TRUE(s.search.solution);
  EXPECT_TRUE(s.replay.won);
  EXPECT_EQ(s.replay.shotsFired, static_cast<int>(s.search.solution->size()));
  EXPECT_EQ(s.par, static_cast<int>(s.search.solution->size()));
  EXPECT_TRUE(std::any_of(s.search.solution->begin(), s.search.solution->end(),
                          [](const solver::Shot& shot) { return shot.angle < -90; }));
}

// Level 33's gun sits behind a wall: only a shot into a pipe's mouth, a
// degree or so wide, reaches the figures, and the pipe fires the same
// potato on. No shot of the coarse grid changes anything there, so the
// finer grid must be played; the pipe's second firing is no second shot.
TEST(SolverSearch, FindsANarrowOpeningOnTheFinerGridAndCountsAPipesPotatoAsOneShot) {
  const Solved s = solve(33);
  ASSERT_TRUE(s.search.solution);
  EXPECT_TRUE(s.replay.won);
  EXPECT_EQ(s.replay.shotsFired, static_cast<int>(s.search.solution->size()));
  EXPECT_EQ(s.par, static_cast<int>(s.search.solution->size()));
  EXPECT_GT(s.search.depths.front().dense, 0u);
}

}  // namespace
