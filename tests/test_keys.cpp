// The keyboard, pressed through `key` script lines as a player presses keys:
// each key does what the tap on its button does, on every screen.
#include <string>
#include <vector>

#include "display_query.h"
#include "game_fixture.h"
#include "levels/reader/catalogue.h"

namespace {

using display_query::named;
using display_query::withImage;
using nlohmann::ordered_json;

// The level's counters stand in the level's group: the score's first digit
// image starts with "o", the shots' with "y".
const ordered_json* counterGroup(const ordered_json& dump, const std::string& prefix) {
  return display_query::counterGroup(dump["display"]["children"][0], prefix);
}

class Keys : public GameFixture {
 protected:
  std::string scene() { return dump()["scene"]; }
  bool shows(const std::string& image) { return withImage(dump(), image) != nullptr; }
  // The x of the slides group: card k rests at -(k - 1) * 315.
  int restingCard() {
    const double x = (*named(dump(), "slides"))["x"];
    return 1 + static_cast<int>(std::lround(-x / 315));
  }
};

TEST_F(Keys, InALevelOpenAndCloseTheOverlaysAsTheirButtonsDo) {
  struct Case {
    const char* opens;
    const char* overlay;
    const char* closes;
  } cases[] = {
      {"Escape", "gamepaused_iphone.png", "Escape"},
      {"Escape", "gamepaused_iphone.png", "Return"},
      {"R", "levelRestartOnClick.png", "Escape"},
      {"M", "levelMainMenuOnClick.png", "Space"},
      {"Shift+R", "levelRestartOnClick.png", "Return"},
      {"P", "gamepaused_iphone.png", "P"},
      {"R", "levelRestartOnClick.png", "P"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.opens) + " then " + c.closes);
    TearDown();
    SetUp();
    start("level1");
    play(std::string("1200 key ") + c.opens + "\n");
    runUntil(1250);
    EXPECT_TRUE(shows(c.overlay));
    EXPECT_EQ(dump()["gamePaused"], true);
    play(std::string("1300 key ") + c.closes + "\n");
    runUntil(1350);
    EXPECT_FALSE(shows(c.overlay));
    EXPECT_EQ(dump()["gamePaused"], true) << "play stands for 300 ms after the resume";
    runUntil(1700);
    EXPECT_EQ(dump()["gamePaused"], false);
    EXPECT_EQ(scene(), "level1");
  }
}

TEST_F(Keys, OverlayForwardAndBackButtons) {
  // The restart overlay's forward key restarts nothing: it resumes, as its
  // "go on" button does; R then Return leaves the level standing.
  start("level1");
  play("1200 key M\n1300 key M\n");  // a second overlay never opens over the first
  runUntil(1350);
  std::vector<const ordered_json*> overlays;
  display_query::collect(
      dump()["display"], [](const ordered_json& n) { return n["name"] == "overlay"; }, overlays);
  EXPECT_EQ(overlays.size(), 1u);
  // The menu overlay's menu button is not a key of its own: Escape resumes.
  play("1400 key Escape\n2000 key M\n2100 tap 225 210\n");
  runUntil(2900);
  EXPECT_EQ(scene(), "mainMenu");
}

TEST_F(Keys, ScreensLeadWhereTheirButtonsLead) {
  struct Case {
    const char* from;
    const char* key;
    const char* to;
  } cases[] = {
      {"mainMenu", "Return", "levelsChooser"}, {"mainMenu", "Space", "levelsChooser"},
      {"settings", "Escape", "mainMenu"},      {"levelsChooser", "Escape", "mainMenu"},
      {"levelsChooser", "Return", "level1"},   {"settings", "Return", "settings"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " " + c.key);
    TearDown();
    SetUp();
    start(c.from);
    play(std::string("300 key ") + c.key + "\n");
    runUntil(1500);
    EXPECT_EQ(scene(), c.to);
  }
}

TEST_F(Keys, ArrowsMoveTheChooserOneCardAndReturnOpensOnlyAnOpenCard) {
  writeDefaults("lastLevel=3\n");
  start("levelsChooser");
  runUntil(400);
  ASSERT_EQ(restingCard(), 3);
  play("500 key Left\n1500 key Left\n2500 key Left\n");  // the third finds card 1 at the end
  runUntil(3500);
  EXPECT_EQ(restingCard(), 1);
  // Two presses during one glide go two cards on; card 5 is locked.
  play("3600 key Right\n3650 key Right\n4600 key Right\n4700 key Right\n");
  runUntil(6000);
  EXPECT_EQ(restingCard(), 5);
  play("6100 key Return\n");
  runUntil(7000);
  EXPECT_EQ(scene(), "levelsChooser");
  play("7100 key Left\n7200 key Left\n8500 key Space\n");
  runUntil(9500);
  EXPECT_EQ(scene(), "level3");
}

TEST_F(Keys, TheChevronsAreThePreviousAndNextButtons) {
  writeDefaults("lastLevel=" + std::to_string(levels::levelCount()) + "\n");
  start("levelsChooser");
  runUntil(400);
  ASSERT_EQ(restingCard(), levels::levelCount());
  const auto d = dump();
  const std::string previous = std::to_string((*named(d, "chooserPrevious"))["x"].get<double>());
  const std::string next = std::to_string((*named(d, "chooserNext"))["x"].get<double>());
  play("500 tap " + previous + " 161\n1500 tap " + next + " 161\n2500 tap " + previous + " 161\n");
  runUntil(3500);
  EXPECT_EQ(restingCard(), levels::levelCount() - 1);
}

TEST_F(Keys, KeysAreBlockedDuringATransitionButQuitAndFullScreen) {
  start("settings");
  // The Return lands while the cross-fade to the main menu runs.
  play("300 key Escape\n400 key Return\n");
  runUntil(2000);
  EXPECT_EQ(scene(), "mainMenu");
  play("2100 key Escape\n2200 key Ctrl+Q\n");
  runUntil(2300);
  EXPECT_TRUE(session().engine().quitRequested());
}

TEST_F(Keys, QuitKeys) {
  struct Case {
    const char* scene;
    const char* key;
    bool quits;
  } cases[] = {
      {"mainMenu", "Escape", true}, {"level1", "Ctrl+Q", true},    {"levelsChooser", "Ctrl+Q", true},
      {"level1", "Q", false},       {"settings", "Escape", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.key);
    TearDown();
    SetUp();
    start(c.scene);
    play(std::string("1200 key ") + c.key + "\n");
    session().runUntil(1400);
    EXPECT_EQ(session().engine().quitRequested(), c.quits);
    EXPECT_EQ(session().frame(), !c.quits) << "the run ends after the frame of the quit";
  }
}

TEST_F(Keys, LosingFocusPausesPlayOnly) {
  start("level1");
  runUntil(1200);
  eng().input().pushFocusLost();
  runUntil(1300);
  EXPECT_TRUE(shows("gamepaused_iphone.png"));
  // Losing it again on the pause overlay changes nothing; Escape resumes.
  eng().input().pushFocusLost();
  play("1400 key Escape\n");
  runUntil(1800);
  EXPECT_FALSE(shows("gamepaused_iphone.png"));
  EXPECT_EQ(dump()["gamePaused"], false);
}

TEST_F(Keys, CountersOfAnOverlayOpenedEarlyStayOnItUntilItCloses) {
  start("level1");
  play("300 key Escape\n");
  runUntil(700);  // past the 500 ms that first bring the counters out
  auto d = dump();
  const auto* score = counterGroup(d, "o");
  const auto* shots = counterGroup(d, "y");
  ASSERT_TRUE(score && shots);
  EXPECT_EQ((*score)["x"], 390);
  EXPECT_EQ((*score)["y"], 125);
  EXPECT_EQ((*shots)["x"], 385);
  EXPECT_EQ((*shots)["y"], 160);
  play("800 key Escape\n");
  runUntil(850);
  d = dump();
  score = counterGroup(d, "o");
  shots = counterGroup(d, "y");
  EXPECT_EQ((*score)["x"], 450);
  EXPECT_EQ((*score)["alpha"], 1);
  EXPECT_EQ((*shots)["x"], 395);
}

}  // namespace
