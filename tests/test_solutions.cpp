// Every recorded solution in levels/solutions wins its level when replayed
// from a fresh start at normal difficulty, and a replay is deterministic:
// the final state of each one matches the digest recorded beside it in
// levels/solutions/digests.json. A change that is meant to alter play
// records new digests with scripts/rewrite-digests.sh.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

const fs::path kDigests = std::string(GORVANTA_SOURCE_DIR) + "/levels/solutions/digests.json";

// FNV-1a, 64 bits, as 16 hex digits.
std::string digestOf(const std::string& text) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

bool rewritingDigests() {
  const char* v = std::getenv("GORVANTA_REWRITE_DIGESTS");
  return v && std::string(v) == "1";
}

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

TEST_F(SolutionReplay, EveryRecordedSolutionWinsItsLevelAndEndsInItsRecordedState) {
  const auto solutions = recordedSolutions();
  ASSERT_FALSE(solutions.empty());
  nlohmann::ordered_json recorded = nlohmann::ordered_json::object();
  if (!rewritingDigests()) recorded = nlohmann::ordered_json::parse(std::ifstream(kDigests));
  for (const auto& s : solutions) {
    const std::string level = "level" + std::to_string(s.level);
    SCOPED_TRACE(level);
    fresh();
    replay(s);
    bool won = false;
    // Clearing the last level is a win shown as the end of the game.
    for (const auto& e : events("outcome"))
      won = won || ((e["result"] == "won" || e["result"] == "allLevelsDone") && e["level"] == s.level);
    EXPECT_TRUE(won);
    const std::string digest = digestOf(dump().dump());
    if (rewritingDigests()) {
      recorded[level] = digest;
    } else {
      ASSERT_TRUE(recorded.contains(level)) << "no digest recorded: run scripts/rewrite-digests.sh";
      EXPECT_EQ(recorded[level].get<std::string>(), digest) << "play has changed; if that is meant, run "
                                                               "scripts/rewrite-digests.sh";
    }
  }
  if (rewritingDigests()) std::ofstream(kDigests) << recorded.dump(2) << "\n";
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
