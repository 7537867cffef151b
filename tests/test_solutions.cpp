// Every recorded solution in levels/solutions wins its level when replayed
// from a fresh start at normal difficulty, and a replay is deterministic.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "game_fixture.h"

namespace {

namespace fs = std::filesystem;

struct Solution {
  int level;
  std::string script;
};

std::vector<Solution> recordedSolutions() {
  std::vector<Solution> out;
  const fs::path dir = std::string(GORVANTA_SOURCE_DIR) + "/levels/solutions";
  const std::regex name(R"(level([0-9]+)\.txt)");
  for (const auto& e : fs::directory_iterator(dir)) {
    std::smatch m;
    const std::string file = e.path().filename().string();
    if (!std::regex_match(file, m, name)) continue;
    std::ifstream in(e.path());
    std::stringstream text;
    text << in.rdbuf();
    out.push_back({std::stoi(m[1]), text.str()});
  }
  std::sort(out.begin(), out.end(), [](const Solution& a, const Solution& b) { return a.level < b.level; });
  return out;
}

class SolutionReplay : public GameFixture {
 protected:
  void fresh() {
    TearDown();
    SetUp();
  }
  // Plays the script from a fresh start of its level to its last line.
  void replay(const Solution& s) {
    start("level" + std::to_string(s.level));
    play(s.script);
  }
};

TEST_F(SolutionReplay, EveryRecordedSolutionWinsItsLevel) {
  const auto solutions = recordedSolutions();
  ASSERT_FALSE(solutions.empty());
  for (const auto& s : solutions) {
    SCOPED_TRACE("level" + std::to_string(s.level));
    fresh();
    replay(s);
    bool won = false;
    // Clearing the last level is a win shown as the end of the game.
    for (const auto& e : events("outcome"))
      won = won || ((e["result"] == "won" || e["result"] == "allLevelsDone") && e["level"] == s.level);
    EXPECT_TRUE(won);
  }
}

TEST_F(SolutionReplay, AReplayEndsInExactlyTheSameState) {
  const auto solutions = recordedSolutions();
  ASSERT_FALSE(solutions.empty());
  replay(solutions.front());
  const auto first = dump().dump();
  fresh();
  replay(solutions.front());
  EXPECT_EQ(dump().dump(), first);
}

}  // namespace
