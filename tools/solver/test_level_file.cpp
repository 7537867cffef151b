// gorvanta-solver --level-file on the fixture level 41, data only and outside
// the game's levels: the solver proves it winnable, and the game, playing
// the solution it wrote from the same file, wins it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "solution_file.h"
#include "test_programs.h"

namespace {

namespace fs = std::filesystem;

const std::string kFixture = std::string(GORVANTA_SOURCE_DIR) + "/tests/fixtures/level41.json";

class LevelFileSolver : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("gorvanta-level-file-solver-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(LevelFileSolver, ProvesTheFixtureLevelWinnableAndTheGameWinsItWithTheSolution) {
  // Beside a copy of the file by default, named after it.
  const fs::path level = dir_ / "level41.json";
  fs::copy_file(kFixture, level);
  auto [status, said] = solver_test::runProgram({GORVANTA_SOLVER, "--level-file", level.string(), "--jobs", "2"});
  ASSERT_EQ(status, 0) << said;
  const fs::path solution = dir_ / "level41.solution.txt";
  EXPECT_NE(said.find("level 41: won with"), std::string::npos) << said;
  std::ifstream in(solution);
  std::stringstream text;
  text << in.rdbuf();
  const auto shots = solver::readShots(text.str());
  ASSERT_FALSE(shots.empty()) << text.str();
  EXPECT_LE(shots.size(), 3u) << "within the frame's three shots";
  EXPECT_NE(text.str().find("# Level 41:"), std::string::npos) << text.str();

  auto [played, events] =
      solver_test::runProgram({GORVANTA_BINARY, "--headless", "--data-dir", (dir_ / "data").string(), "--level-file",
                               level.string(), "--script", solution.string(), "--events", "-"});
  ASSERT_EQ(played, 0) << events;
  int fired = 0;
  bool won = false;
  std::istringstream lines(events);
  for (std::string line; std::getline(lines, line);) {
    const auto e = nlohmann::json::parse(line);
    if (e["event"] == "fire") ++fired;
    // A win: the won overlay, or the last overlay where the game knows no
    // level after this one.
    if (e["event"] == "outcome") {
      EXPECT_NE(e["result"], "lost") << line;
      EXPECT_EQ(e["level"], 41) << line;
      won = e["result"] != "lost";
    }
  }
  EXPECT_TRUE(won) << events;
  EXPECT_EQ(fired, static_cast<int>(shots.size()));
}

TEST_F(LevelFileSolver, RefusesAFaultyFileNamingTheFault) {
  std::ofstream(dir_ / "bad.json") << R"({"level": 41, "frame": {"shots": 0}, "objects": []})";
  auto [status, said] = solver_test::runProgram(
      {"/bin/sh", "-c", std::string(GORVANTA_SOLVER) + " --level-file " + (dir_ / "bad.json").string() + " 2>&1"});
  EXPECT_EQ(status, 2) << said;
  EXPECT_NE(said.find(R"(bad.json: frame: field "shots": must be a whole number from 1 to 99)"), std::string::npos)
      << said;
  EXPECT_FALSE(fs::exists(dir_ / "bad.solution.txt"));
}

}  // namespace
