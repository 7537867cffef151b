// The solver's worker processes play candidate after candidate in one
// process; each play must come out exactly as a fresh game process's would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "levels/reader/catalogue.h"
#include "playout.h"
#include "session_player.h"
#include "solution_file.h"
#include "worker_pool.h"

namespace solver {
// Failures show what each playout says.
void PrintTo(const Playout& p, std::ostream* os) {
  *os << "{won " << p.won << ", score " << p.score << ", figures " << p.figuresLeft << ", fences " << p.fencesStanding
      << ", moved " << p.piecesMoved << ", miss " << p.nearestMissPx << " px, fired " << p.shotsFired << "}";
}
}  // namespace solver

namespace {

namespace fs = std::filesystem;
using solver::Shot;

const fs::path kSource = GORVANTA_SOURCE_DIR;

fs::path scratch(const std::string& what) {
  return solver::scratchRoot() / ("gorvanta-solver-test-" + std::to_string(::getpid()) + "-" + what);
}

// The shots of a stored solution script.
std::vector<Shot> storedSolution(int level) {
  std::ifstream in(kSource / "levels/solutions" / ("level" + std::to_string(level) + ".txt"));
  std::ostringstream text;
  text << in.rdbuf();
  return solver::readShots(text.str());
}

std::vector<int> levelsWithSolutions() {
  std::vector<int> levels;
  const int count = static_cast<int>(levels::readCatalogue((kSource / "levels/data/catalogue.json").string()).size());
  for (int n = 1; n <= count; ++n)
    if (fs::exists(kSource / "levels/data" / ("level" + std::to_string(n) + ".json")) && !storedSolution(n).empty())
      levels.push_back(n);
  return levels;
}

// The event log without the one field that differs between two runs.
std::vector<nlohmann::json> comparable(const std::string& log) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::json::parse(line);
    j.erase("wallMs");
    lines.push_back(std::move(j));
  }
  return lines;
}

// One worker plays, back to back: the stored solution, a miss, its first
// shot alone and the solution again, so whatever one play left behind in
// the process would show in the next.
TEST(SolverWorkers, EveryPlayMatchesAFreshGameProcess) {
  const auto levels = levelsWithSolutions();
  ASSERT_FALSE(levels.empty());
  for (int level : levels) {
    SCOPED_TRACE("level " + std::to_string(level));
    const auto solution = storedSolution(level);
    const std::vector<std::vector<Shot>> candidates = {solution, {{-80, 3.0}, {10, 0.6}}, {solution.front()}, solution};
    solver::WorkerPool pool(level, 1, scratch("pool"));
    const auto logs = pool.eventLogs(candidates);
    ASSERT_EQ(logs.size(), candidates.size());
    for (size_t i = 0; i < candidates.size(); ++i) {
      SCOPED_TRACE("candidate " + std::to_string(i));
      const std::string fresh = solver::playInFreshProcess(GORVANTA_BINARY, level, candidates[i], scratch("fresh"));
      ASSERT_FALSE(fresh.empty());
      EXPECT_EQ(comparable(logs[i]), comparable(fresh));
      EXPECT_EQ(solver::readPlayout(logs[i], level), solver::readPlayout(fresh, level));
    }
    EXPECT_TRUE(solver::readPlayout(logs.back(), level).won);
  }
}

// Several workers share out the candidates and keep their order; what each
// playout says is what its event log says.
TEST(SolverWorkers, PlayoutsComeBackInOrderFromSeveralWorkers) {
  const auto solution = storedSolution(1);
  std::vector<std::vector<Shot>> candidates;
  for (double angle = -60; angle <= 0; angle += 10) candidates.push_back({{angle, 1.4}});
  candidates.push_back(solution);
  solver::WorkerPool pool(1, 3, scratch("order"));
  const auto playouts = pool.playAll(candidates);
  const auto logs = pool.eventLogs(candidates);
  ASSERT_EQ(playouts.size(), candidates.size());
  for (size_t i = 0; i < candidates.size(); ++i) {
    EXPECT_EQ(playouts[i], solver::readPlayout(logs[i], 1)) << "candidate " << i;
    EXPECT_EQ(playouts[i].shotsFired, 1) << "candidate " << i;
    EXPECT_GE(playouts[i].figuresLeft, 0) << "candidate " << i;
  }
  EXPECT_TRUE(playouts.back().won);
}

// The search ranks plays that end once their last shot has come to rest;
// each must tell what the whole play to the script's end tells.
TEST(SolverWorkers, APlayEndedAtRestTellsWhatTheWholePlayTells) {
  for (int level : levelsWithSolutions()) {
    SCOPED_TRACE("level " + std::to_string(level));
    const auto solution = storedSolution(level);
    const std::vector<std::vector<Shot>> candidates = {
        solution, {solution.front()}, {solution.begin(), solution.end() - 1}, {{-45, 1.0}}};
    solver::WorkerPool pool(level, 2, scratch("rest"));
    const auto atRest = pool.playAll(candidates);
    const auto logs = pool.eventLogs(candidates);
    for (size_t i = 0; i < candidates.size(); ++i)
      EXPECT_EQ(atRest[i], solver::readPlayout(logs[i], level)) << "candidate " << i;
    EXPECT_TRUE(atRest.front().won);
  }
}

}  // namespace
