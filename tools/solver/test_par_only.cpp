// gorvanta-solver --par-only, as the merge runs it over the stored
// solutions: each file is rewritten in place with its par line, the stored
// win kept unless a shorter one was found and replayed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "playout.h"
#include "session_player.h"
#include "solution_file.h"
#include "test_programs.h"

namespace {

namespace fs = std::filesystem;

fs::path scratch(const std::string& what) { return solver_test::scratch("par-test", what); }

std::string readFile(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the solver's par-only mode on a file holding text; its exit status
// and the file afterwards.
std::pair<int, std::string> parOnly(int level, const std::string& text, const std::string& name) {
  const fs::path dir = scratch(name);
  fs::create_directories(dir);
  const fs::path file = dir / "solution.txt";
  std::ofstream(file) << text;
  const int status = solver_test::runProgram({GORVANTA_SOLVER, "--level", std::to_string(level), "--par-only", "--jobs",
                                              "1", "--out", file.string()})
                         .first;
  std::string after = readFile(file);
  fs::remove_all(dir);
  return {status, after};
}

// What a game process makes of a solution file played as it is.
solver::Playout replay(int level, const std::string& text) {
  return solver::readPlayout(solver_test::playSolution("par-test", level, text), level);
}

// Level 1: a low, weak shot lands short of every figure; a steep strong one
// wins.
const std::string kMiss = "1100 shot 10 0.6\n";
const std::string kWin = "1100 shot -80 2.2\n";

TEST(SolverParOnly, KeepsAWinningSolutionAndGivesItOneParLine) {
  const std::string stored = "# Level 1: a stored win.\n# another comment\n" + kWin + "13100 quit\n";
  const auto [status, after] = parOnly(1, stored, "keep");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(solver::readPar(after), 1);
  // The stored lines all stay, in order, with the par line after the first.
  EXPECT_EQ(after.substr(0, after.find('\n') + 1), "# Level 1: a stored win.\n");
  EXPECT_NE(after.find("# another comment\n" + kWin + "13100 quit\n"), std::string::npos);
  // Run again, the file keeps a single par line.
  const auto [again, twice] = parOnly(1, after, "again");
  EXPECT_EQ(again, 0);
  EXPECT_EQ(twice, after);
}

// A longer stored win gives way to a shorter one the search found; one that
// does not win at all is replaced by a fresh search's; either new file wins
// when the game plays it, in its par.
TEST(SolverParOnly, ReplacesALongerOrALosingSolutionByAShorterWin) {
  const struct {
    const char* name;
    std::string stored;
  } cases[] = {
      {"longer", "# two shots\n" + kMiss + "10100 shot -80 2.2\n22100 quit\n"},
      {"losing", "# a miss\n" + kMiss + "13100 quit\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [status, after] = parOnly(1, c.stored, c.name);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(solver::readPar(after), 1);
    const solver::Playout p = replay(1, after);
    EXPECT_TRUE(p.won);
    EXPECT_EQ(p.shotsFired, 1);
  }
}

}  // namespace
