// Every overlay finished from the keyboard alone: each of its buttons has a
// key, pressed through `key` script lines as a player presses them.
#include <string>

#include "display_query.h"
#include "game_fixture.h"

namespace {

using display_query::withImage;

class OverlayKeys : public GameFixture {
 protected:
  std::string scene() { return dump()["scene"]; }
  bool shows(const std::string& image) { return withImage(dump(), image) != nullptr; }
  // Plays the lines and the frames of the scene switch they start.
  void keys(const std::string& script) {
    play(script);
    runUntil(session().engine().runTime() + 1200);
  }
};

TEST_F(OverlayKeys, EveryButtonOfEveryOverlayHasAKey) {
  start("level1");
  // Pause overlay: M leaves for the main menu.
  keys("1200 key P\n");
  ASSERT_TRUE(shows("gamepaused_iphone.png"));
  keys("2500 key M\n");
  EXPECT_EQ(scene(), "mainMenu");
  // The main menu opens the chooser, which opens level 1 again.
  keys("4000 key Return\n");
  ASSERT_EQ(scene(), "levelsChooser");
  keys("5500 key Return\n");
  ASSERT_EQ(scene(), "level1");
  // Restart overlay: R asks, R again restarts the level through blank.
  keys("11000 key R\n");
  ASSERT_TRUE(shows("levelRestartOnClick.png"));
  keys("12500 key R\n");
  bool blank = false;
  for (const auto& e : events("scene")) blank = blank || e["name"] == "blank";
  EXPECT_TRUE(blank);
  runUntil(15000);
  ASSERT_EQ(scene(), "level1");
  EXPECT_EQ(dump()["gamePaused"], false);
  // Menu overlay: M asks, M again leaves for the main menu.
  keys("16500 key M\n");
  ASSERT_TRUE(shows("levelMainMenuOnClick.png"));
  keys("18000 key M\n");
  EXPECT_EQ(scene(), "mainMenu");
}

TEST_F(OverlayKeys, TheOutcomeOverlaysLeadOnByKeys) {
  struct Case {
    const char* what;
    const char* script;  // plays level 1 to an outcome
    const char* overlay;
    const char* key;
    const char* then;  // the scene the key leads to
  } cases[] = {
      {"lost, R tries again", "1100 shot -60 0.8\n11000 shot -60 0.8\n", "level_failed_iphone.png", "R", "level1"},
      {"lost, M to the menu", "1100 shot -60 0.8\n11000 shot -60 0.8\n", "level_failed_iphone.png", "M", "mainMenu"},
      {"won, Return to the next level", "1100 shot -80 2.2\n", "level_completed_iphone.png", "Return", "level2"},
      {"won, M to the menu", "1100 shot -80 2.2\n", "level_completed_iphone.png", "M", "mainMenu"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    start("level1");
    play(c.script);
    runUntil(24000);
    ASSERT_TRUE(shows(c.overlay));
    play(std::string("24100 key ") + c.key + "\n");
    runUntil(26000);
    EXPECT_EQ(scene(), c.then);
  }
}

}  // namespace
