// The hint: from a fresh start, H (or the pause overlay's HINT button)
// shows the first shot of the level's stored winning line as a ghost arrow
// to copy; later it says to restart instead. A win with it earns two stars
// at most.
#include <string>

#include "display_query.h"
#include "game_fixture.h"

namespace {

using display_query::named;
using display_query::withImage;

// Level 1's own winning shot, and one that misses.
constexpr const char* kLine = "# Level 1\n1100 shot -80 2.2\n";

class ShotHint : public GameFixture {
 protected:
  void startLevel1(const std::string& solution = kLine) {
    withSolution(1, solution);
    start("level1");
  }
  void keys(const std::string& script) {
    play(script);
    runUntil(eng().runTime() + 600);
  }
  const nlohmann::ordered_json* ghost() {
    last_ = dump();
    return named(last_, "shotHint");
  }
  std::vector<nlohmann::json> hints() { return events("hint"); }
  nlohmann::ordered_json last_;
};

TEST_F(ShotHint, FromAFreshStartItShowsTheStoredShotToCopy) {
  startLevel1();
  keys("500 key H\n");
  const auto* g = ghost();
  ASSERT_NE(g, nullptr);
  auto child = [&](const char* tag) {
    return display_query::findNode(*g, [&](const nlohmann::ordered_json& n) { return n["name"] == tag; });
  };
  const auto* outline = child("shotHintOutline");
  const auto* power = child("shotHintPower");
  ASSERT_TRUE(outline && power);
  EXPECT_DOUBLE_EQ((*outline)["rotation"].get<double>(), -80);
  EXPECT_NEAR((*power)["width"].get<double>(), 250 * 2.2 / 3, 1e-9) << "stretched as that power stretches the arrow";
  ASSERT_EQ(hints().size(), 1u);
  EXPECT_EQ(hints()[0]["shown"], true);
  keys("1200 key H\n");
  EXPECT_EQ(hints().size(), 1u) << "once a shot";
  // The player copies it: the ghost goes with the shot, the win is capped.
  play("2000 shot -80 2.2\n");
  runUntil(3000);
  EXPECT_EQ(ghost(), nullptr);
  runUntil(24000);
  const auto outcome = events("outcome");
  ASSERT_EQ(outcome.size(), 1u);
  EXPECT_EQ(outcome[0]["result"], "won");
  EXPECT_EQ(outcome[0]["stars"], 2) << "three without the hint";
}

TEST_F(ShotHint, AfterAShotItSaysToRestartAndARestartMakesItFresh) {
  startLevel1();
  play("1100 shot -60 0.8\n");
  runUntil(6000);
  keys("6000 key H\n");
  EXPECT_EQ(ghost(), nullptr);
  EXPECT_TRUE(withImage(last_, "hint_not_fresh.png"));
  ASSERT_EQ(hints().size(), 1u);
  EXPECT_EQ(hints()[0]["reason"], "notFresh");
  runUntil(10000);
  EXPECT_FALSE(withImage(dump(), "hint_not_fresh.png")) << "the notice goes after a few seconds";
  keys("10000 key R\n10700 key R\n");
  runUntil(13000);
  keys("13000 key H\n");
  EXPECT_NE(ghost(), nullptr);
}

// The pause overlay's button, tapped or by its key, closes the overlay and
// shows the hint.
TEST_F(ShotHint, ThePauseOverlayHasAHintButton) {
  for (const char* press : {"tap 404 65", "key H"}) {
    SCOPED_TRACE(press);
    TearDown();
    SetUp();
    startLevel1();
    keys("500 key P\n");
    ASSERT_TRUE(withImage(dump(), "hint_button.png"));
    keys(std::string("1200 ") + press + "\n");
    runUntil(2500);
    EXPECT_NE(ghost(), nullptr);
    EXPECT_EQ(dump()["gamePaused"], false);
  }
}

TEST_F(ShotHint, ALevelWithoutAStoredLineSaysSo) {
  startLevel1("");
  keys("500 key H\n");
  EXPECT_EQ(ghost(), nullptr);
  EXPECT_TRUE(withImage(last_, "hint_none.png"));
}

}  // namespace
