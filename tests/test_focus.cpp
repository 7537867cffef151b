// The window losing focus suspends the whole game, as a phone suspends an
// app in the background: `focus lost` and `focus gained` script lines stand
// for the window's focus, the run's time goes on while play stands.
#include <string>

#include "display_query.h"
#include "game_fixture.h"

namespace {

using display_query::withImage;

class Focus : public GameFixture {
 protected:
  // Plays the script on level 28 (a countdown and plain-clock machinery)
  // and gives its state at the end, without the event log's clock.
  nlohmann::ordered_json playLevel28(const std::string& script, double until) {
    start("level28");
    play(script);
    runUntil(until);
    return dump();
  }
};

// Away for 28 s, back, and the pause overlay closed at once: the level
// stands exactly where a level paused for seven frames stands.
TEST_F(Focus, AwayFromTheWindowNothingOfPlayMoves) {
  const auto away = playLevel28("2000 focus lost\n30000 focus gained\n30100 key Escape\n", 31000);
  EXPECT_EQ(events("outcome").size(), 0u);
  const auto focus = events("focus");
  ASSERT_EQ(focus.size(), 2u);
  EXPECT_EQ(focus[0]["state"], "lost");
  EXPECT_EQ(focus[1]["state"], "gained");
  TearDown();
  SetUp();
  // The same frames of play, paused by the player for the same frames.
  const auto paused = playLevel28("2000 key Escape\n2116 key Escape\n", 3033);
  EXPECT_EQ(away, paused);
}

TEST_F(Focus, TheGameComesBackUnderThePauseOverlay) {
  start("level28");
  play("2000 focus lost\n");
  runUntil(20000);
  EXPECT_TRUE(withImage(dump(), "gamepaused_iphone.png")) << "shown while away, so the player sees it first";
  EXPECT_NEAR(dump()["t"].get<double>(), 2016.7, 0.1) << "the clock of play stood";
  play("20000 focus gained\n");
  runUntil(21000);
  EXPECT_TRUE(withImage(dump(), "gamepaused_iphone.png"));
  EXPECT_EQ(dump()["gamePaused"], true);
  play("21000 key Return\n");
  runUntil(21500);
  EXPECT_EQ(dump()["gamePaused"], false);
}

// Over a screen without a pause overlay (the menu, an outcome) the game
// stands all the same and goes on where it stood.
TEST_F(Focus, OnTheMenuTheGameStandsToo) {
  start();
  play("500 focus lost\n");
  runUntil(5000);
  EXPECT_NEAR(dump()["t"].get<double>(), 516.7, 0.1);
  EXPECT_EQ(dump()["scene"], "mainMenu");
  play("5000 focus gained\n5100 key Return\n");
  runUntil(6500);
  EXPECT_EQ(dump()["scene"], "levelsChooser");
}

TEST_F(Focus, AScriptNamesOnlyLostOrGained) {
  for (const char* bad : {"100 focus\n", "100 focus away\n", "100 focus lost gained\n"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(engine::parseScriptText(bad), engine::ScriptError);
  }
}

}  // namespace
