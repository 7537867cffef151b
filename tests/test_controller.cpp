// A game controller plays the whole game: `pad`, `button` and `stick`
// script lines plug in one of SDL's virtual controllers and work it, so its
// input comes through SDL exactly as a real one's does.
#include <string>

#include "display_query.h"
#include "game_fixture.h"

namespace {

using display_query::withImage;

class Controller : public GameFixture {
 protected:
  std::string scene() { return dump()["scene"]; }
  double angle() { return dump()["angle"].get<double>(); }
  double width() { return dump()["arrowWidth"].get<double>(); }
  bool shows(const std::string& image) { return withImage(dump(), image) != nullptr; }
};

// The stick turns the arrow (up turns it up) and stretches it (towards the
// side the gun shoots at), A fires along what it shows.
TEST_F(Controller, TheStickAimsAndAFires) {
  start("level1");
  play("1000 pad plug\n1200 stick 0 0\n");
  const double angle0 = angle(), width0 = width();
  play("1300 stick 0 -1\n1800 stick 0 0\n");
  const double turned = angle();
  EXPECT_LT(turned, angle0 - 20) << "half a second pushed up turns the arrow up by tens of degrees";
  EXPECT_DOUBLE_EQ(width(), width0) << "straight up does not stretch";
  play("2000 stick -1 0.1\n2300 stick 0 0\n");
  EXPECT_LT(width(), width0 - 30) << "the gun shoots right: left shortens";
  EXPECT_DOUBLE_EQ(angle(), turned) << "a tilt inside the dead zone does not turn";
  EXPECT_TRUE(events("fire").empty()) << "letting the stick go does not fire";
  const double power = dump()["power"].get<double>();
  play("2500 button a\n");
  runUntil(2800);
  const auto fire = events("fire");
  ASSERT_EQ(fire.size(), 1u);
  EXPECT_DOUBLE_EQ(fire[0]["angle"].get<double>(), turned);
  EXPECT_DOUBLE_EQ(fire[0]["power"].get<double>(), power);
}

// From the main menu to a level and through every overlay by buttons alone.
TEST_F(Controller, TheButtonsWalkTheMenusAndOverlays) {
  start();
  play("300 pad plug\n500 button start\n");
  runUntil(2000);
  ASSERT_EQ(scene(), "levelsChooser");
  play("2000 button right\n2100 button left\n2200 button right\n2300 button left\n");
  runUntil(3000);
  play("3000 button a\n");
  runUntil(5000);
  ASSERT_EQ(scene(), "level1") << "the burst rests on card 1 again";
  struct Step {
    const char* button;
    const char* overlay;  // shown after it, or "" for none
  } steps[] = {
      {"start", "gamepaused_iphone.png"}, {"b", ""},     {"x", "levelRestartOnClick.png"},  {"b", ""},
      {"start", "gamepaused_iphone.png"}, {"start", ""}, {"y", "levelMainMenuOnClick.png"}, {"b", ""},
  };
  double t = 6000;
  for (const auto& s : steps) {
    SCOPED_TRACE(std::string(s.button) + " at " + std::to_string(t));
    play(std::to_string(t) + " button " + s.button + "\n");
    runUntil(t + 600);
    t += 1000;
    for (const char* o : {"gamepaused_iphone.png", "levelRestartOnClick.png", "levelMainMenuOnClick.png"})
      EXPECT_EQ(shows(o), std::string(o) == s.overlay) << o;
  }
  // A answers yes to "Main menu?".
  play(std::to_string(t) + " button y\n" + std::to_string(t + 1000) + " button a\n");
  runUntil(t + 2500);
  EXPECT_EQ(scene(), "mainMenu");
}

// A controller plugged in mid-game works at once; pulled out mid-aim, it
// leaves the arrow where it was and the mouse takes over from there.
TEST_F(Controller, PluggedInAndPulledOutWhilePlaying) {
  start("level1");
  play("900 stick 0 -1\n1000 button a\n");
  runUntil(1300);
  EXPECT_TRUE(events("fire").empty()) << "no controller yet: the lines do nothing";
  play("1300 pad plug\n1400 stick 0 -1\n1700 pad unplug\n");
  const double held = angle();
  play("2000 pad plug\n2100 button a\n");
  runUntil(2400);
  ASSERT_EQ(events("controller").size(), 3u);
  EXPECT_EQ(events("controller")[1]["action"], "removed");
  auto fire = events("fire");
  ASSERT_EQ(fire.size(), 1u) << "plugged in again, A fires the arrow held";
  EXPECT_DOUBLE_EQ(fire[0]["angle"].get<double>(), held);
  // Aimed by stick, then dragged with the mouse: the drag goes on from the
  // stick's arrow and one shot fires when the mouse lifts.
  runUntil(12000);
  play("12000 stick 0 1\n12200 stick 0 0\n");
  const double stickAngle = angle();
  play("12300 down 1 200 200\n12400 move 1 200 190\n12500 move 1 200 180\n12600 up 1 200 180\n");
  runUntil(13000);
  fire = events("fire");
  ASSERT_EQ(fire.size(), 2u);
  EXPECT_NEAR(fire[1]["angle"].get<double>(), stickAngle - 5, 1e-9);
}

// The stick pushed to a side moves the chooser one card, however long it is
// held; back near the middle, it can move it again.
TEST_F(Controller, TheStickMovesTheChooserOneCardAPush) {
  writeDefaults("lastLevel=3\n");
  start("levelsChooser");
  play("300 pad plug\n1000 stick -1 0\n2000 stick 0 0\n");
  runUntil(2600);
  play("2600 button a\n");
  runUntil(4500);
  EXPECT_EQ(scene(), "level2") << "from card 3, the furthest reached";
}

TEST_F(Controller, BackAsksForTheHintInPlay) {
  start("level1");
  play("300 pad plug\n500 button back\n");
  runUntil(1000);
  ASSERT_EQ(events("hint").size(), 1u);
  EXPECT_EQ(events("hint")[0]["shown"], true);
  EXPECT_EQ(dump()["gamePaused"], false);
}

TEST_F(Controller, AScriptNamesItsButtonsAndTilts) {
  for (const char* bad : {"100 pad\n", "100 pad in\n", "100 button\n", "100 button z\n", "100 button a b\n",
                          "100 stick 0\n", "100 stick 1.5 0\n", "100 stick 0 -2\n"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(engine::parseScriptText(bad), engine::ScriptError);
  }
}

}  // namespace
