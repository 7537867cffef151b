// The whole game as a player meets it: from an empty data folder, through
// the main menu and the chooser, every level in order with its stored
// solution and each next-level tap, to the all-levels-done overlay.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <optional>
#include <sstream>

#include "game_fixture.h"
#include "levels/reader/catalogue.h"

namespace {

namespace fs = std::filesystem;

// A stored solution's lines moved to start at `at` instead of 0 (the time
// its level is built in a run started on that level), without its quit.
std::string solutionFrom(int level, double at) {
  std::ifstream in(fs::path(GORVANTA_SOURCE_DIR) / "levels" / "solutions" / ("level" + std::to_string(level) + ".txt"));
  std::ostringstream out;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    double t;
    std::string command;
    if (!(words >> t >> command) || command == "quit") continue;
    std::string rest;
    std::getline(words, rest);
    // A thousandth of a ms early, so the line lands on the very frame it
    // lands on in a run of its own, whatever the rounding of the sum.
    out << std::fixed << std::setprecision(4) << t + at - 1e-3 << ' ' << command << rest << '\n';
  }
  return out.str();
}

class WholeGame : public GameFixture {
 protected:
  // Runs until the event log holds a matching event, at most until `limit`.
  std::optional<nlohmann::json> runUntilEvent(const std::string& name,
                                              const std::function<bool(const nlohmann::json&)>& is, double limit) {
    while (eng().now() < limit) {
      runUntil(eng().now() + 100);
      for (const auto& e : events(name))
        if (is(e)) return e;
    }
    return std::nullopt;
  }
  std::string at(double ms, const std::string& command) { return std::to_string(ms) + " " + command + "\n"; }
};

TEST_F(WholeGame, EveryLevelInOrderFromTheMenuToTheEnd) {
  start();
  runUntil(1000);
  play(at(1000, "tap 349 191"));  // the main menu's play area
  runUntil(2500);
  play(at(2500, "tap 240 160"));  // the chooser's resting card: level 1
  for (int level = 1; level <= levels::levelCount(); ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const std::string scene = "level" + std::to_string(level);
    auto built = runUntilEvent(
        "scene", [&](const nlohmann::json& e) { return e["name"] == scene; }, eng().now() + 5000);
    ASSERT_TRUE(built) << "the level was never entered";
    play(solutionFrom(level, (*built)["t"].get<double>()));
    auto outcome = runUntilEvent(
        "outcome", [&](const nlohmann::json& e) { return e["level"] == level; }, eng().now() + 65000);
    ASSERT_TRUE(outcome) << "no outcome";
    const bool last = level == levels::levelCount();
    ASSERT_EQ((*outcome)["result"], last ? "allLevelsDone" : "won");
    if (!last) play(at(eng().now() + 500, "tap 195 225"));  // next level
  }
  runUntil(eng().now() + 1000);
  auto d = dump();
  EXPECT_EQ(d["scene"], "level" + std::to_string(levels::levelCount()));
  EXPECT_EQ(d["outcomeShown"], "won");
  EXPECT_NE(readDefaults().find("lastLevel=" + std::to_string(levels::levelCount()) + "\n"), std::string::npos)
      << readDefaults();
}

}  // namespace
