// How a level ends and what its overlays lead to. The worlds are like the
// blast worlds: a potato fired straight up from (240, 200) comes to rest at
// x 240 on the ground and explodes there, removing a figure that hangs
// beside that point.
#include <cmath>
#include <string>

#include "levels/reader/catalogue.h"
#include "world_fixture.h"

namespace {

using namespace world;

constexpr double kRestY = 244.8;
constexpr double kTapFrame = 1000.0 / 60;     // a tap lifts one frame after it went down
constexpr double kSwitchFrame = 1000.0 / 60;  // a scene asked for is entered at the start of the next frame

World levelWorld(int level, int shots) {
  World w;
  w.level(level).shots(shots);
  w.add(rect("ground", -300, 250, 1080, 50, staticBody(50)));
  w.add(figure(225, kRestY));  // removed by the blast of a potato resting at 240
  return w;
}

std::vector<std::string> images(const ordered_json& d) {
  std::vector<std::string> out;
  std::function<void(const ordered_json&)> walk = [&](const ordered_json& n) {
    if (n.contains("image")) out.push_back(n["image"]);
    if (n.contains("children"))
      for (const auto& c : n["children"]) walk(c);
  };
  walk(d["display"]);
  return out;
}

bool shows(const ordered_json& d, const std::string& image) { return withImage(d, image) != nullptr; }

std::string at(double ms, const std::string& command) { return std::to_string(ms) + " " + command + "\n"; }

// The first script time (a multiple of 50 ms, so a frame time) at least ms
// after t.
double later(double t, double ms) { return std::ceil((t + ms) / 50) * 50; }

class Outcome : public WorldFixture {
 protected:
  void fresh() {
    TearDown();
    SetUp();
  }
  // The last n scenes entered, as "name/effect".
  std::vector<std::string> lastScenes(size_t n) {
    auto all = scenes();
    return {all.end() - static_cast<long>(std::min(n, all.size())), all.end()};
  }
  // The saves of the settings and progress file (a win also saves its
  // result in a file of its own).
  std::vector<json> defaultsSaves() {
    std::vector<json> out;
    for (const auto& e : events("save"))
      if (e["file"] == "defaults") out.push_back(e);
    return out;
  }
  // The scenes entered so far, as "name/effect".
  std::vector<std::string> scenes() {
    std::vector<std::string> out;
    for (const auto& e : events("scene"))
      out.push_back(e["name"].get<std::string>() + "/" + e["effect"].get<std::string>());
    return out;
  }
};

TEST_F(Outcome, WinningRaisesTheProgressOnlyAboveWhatIsStored) {
  struct Case {
    int level;
    std::string stored;
    bool saves;
  };
  // Past the catalogue's last level is no level.
  const std::string past = "lastLevel=" + std::to_string(levels::levelCount() + 1) + "\n";
  const Case cases[] = {{7, "lastLevel=7\n", true},
                        {3, "lastLevel=12\n", false},
                        {3, past, true},
                        {3, "lastLevel=100\n", true},
                        {3, "lastLevel=5.5\n", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);  // the chooser reads these last three as 1: they hold back nothing
    fresh();
    writeDefaults(c.stored);
    const std::string next = "level" + std::to_string(c.level + 1);
    World w = levelWorld(c.level, 3);
    enter(w);
    add(levelWorld(c.level + 1, 3));
    play("1100 shot -90 0.6\n");
    json won = untilOutcome(8000);
    EXPECT_EQ(won["result"], "won");
    EXPECT_EQ(won["level"], c.level);
    auto d = dump();
    EXPECT_EQ(d["currentLevel"], c.level + 1);
    EXPECT_EQ(d["outcomeShown"], "won");
    EXPECT_TRUE(d["holdFiring"]);
    EXPECT_TRUE(d["gamePaused"]);
    EXPECT_TRUE(shows(d, "level_completed_iphone.png"));
    auto saves = defaultsSaves();
    if (c.saves) {
      ASSERT_EQ(saves.size(), 1u);
      EXPECT_EQ(saves[0]["ok"], true);
      EXPECT_NE(readDefaults().find("lastLevel=" + std::to_string(c.level + 1) + "\n"), std::string::npos);
    } else {
      EXPECT_TRUE(saves.empty());
      EXPECT_EQ(readDefaults(), c.stored);
    }

    const double tap = later(won["t"], 500);
    play(at(tap, "tap 195 225"));
    runUntil(tap + 1500);
    auto entered = events("scene");
    ASSERT_GE(entered.size(), 2u);
    EXPECT_EQ(lastScenes(2), (std::vector<std::string>{"loading/fade", next + "/fade"}));
    EXPECT_NEAR(entered[entered.size() - 2]["t"].get<double>(), tap + kTapFrame + kSwitchFrame, 1e-6);
    EXPECT_NEAR(entered.back()["t"].get<double>(), tap + kTapFrame + kSwitchFrame + 500 + kSwitchFrame, 1e-6);
    EXPECT_EQ(dump()["currentLevel"], c.level + 1);
  }
}

// The catalogue's last level finishes the game: the level keeps its
// number, the dump shows the one past it, and the save holds the last level.
TEST_F(Outcome, WinningTheLastLevelShowsAllLevelsDoneWithOnlyTheMenuTap) {
  const int last = levels::levelCount();
  const std::string stored[] = {"lastLevel=" + std::to_string(last - 1) + "\n",
                                "lastLevel=" + std::to_string(last) + "\n"};
  for (const auto& text : stored) {
    SCOPED_TRACE(text);
    fresh();
    writeDefaults(text);
    enter(levelWorld(last, 3));
    play("1100 shot -90 0.6\n");
    json done = untilOutcome(8000);
    EXPECT_EQ(done["result"], "allLevelsDone");
    EXPECT_EQ(done["level"], last);
    auto d = dump();
    EXPECT_EQ(d["currentLevel"], last + 1);
    EXPECT_EQ(d["outcomeShown"], "won");
    EXPECT_TRUE(shows(d, "all_levels_completed.png"));
    EXPECT_FALSE(shows(d, "level_completed_iphone.png"));
    EXPECT_NE(readDefaults().find("lastLevel=" + std::to_string(last) + "\n"), std::string::npos);
    EXPECT_EQ(readDefaults().find("lastLevel=" + std::to_string(last + 1)), std::string::npos);
    EXPECT_EQ(defaultsSaves().size(), 1u);

    const double tap = later(done["t"], 500);
    const size_t before = events("scene").size();
    play(at(tap, "tap 195 225"));  // where the next-level area would be
    runUntil(tap + 1000);
    EXPECT_EQ(events("scene").size(), before);
    play(at(tap + 1000, "tap 313 225"));
    runUntil(tap + 1100);
    EXPECT_EQ(scenes().back(), "mainMenu/crossFade");
  }
}

// Two potatoes in the air (firing is free again 300 ms after a resume):
// the first blast clears the level, the second ends later; the level is won
// once, and the gun stays held under the won overlay.
TEST_F(Outcome, TwoBlastsEndingAfterTheLastFigureWentWinOnce) {
  enter(levelWorld(1, 3));
  play(
      "1100 shot -90 0.6\n"
      "1450 tap 37 310\n"      // pause while the first potato flies
      "1550 tap 190 225\n"     // resume
      "1900 shot -60 0.6\n");  // a second potato, landing further right
  runUntil(11000);             // both blasts over, and a second after each
  auto blasts = events("blast");
  ASSERT_EQ(blasts.size(), 2u);

  auto outcome = events("outcome");
  ASSERT_EQ(outcome.size(), 1u);
  EXPECT_EQ(outcome[0]["result"], "won");
  EXPECT_EQ(outcome[0]["level"], 1);
  EXPECT_EQ(defaultsSaves().size(), 1u);
  EXPECT_NE(readDefaults().find("lastLevel=2\n"), std::string::npos);
  // The second blast's settlement adds the leftover shot again.
  EXPECT_EQ(values("score", "value"), (std::vector<double>{10000, 11000, 12000}));

  auto d = dump();
  EXPECT_EQ(d["currentLevel"], 2);
  EXPECT_TRUE(d["holdFiring"]);
  play("11000 down 1 400 100\n11050 up 1 400 100\n");
  runUntil(11300);
  EXPECT_EQ(events("fire").size(), 2u);
  EXPECT_FALSE(shows(dump(), "potato.png"));
}

// The blast's animation has ended and the pause overlay goes up before the
// gun would be freed a second later: it stays held until play goes on.
TEST_F(Outcome, ThePauseOverlayKeepsTheGunHeldWhenABlastWouldFreeIt) {
  World w = levelWorld(1, 3);
  w.add(figure(420, 150));
  enter(w);
  play("1100 shot -90 0.6\n");
  const double tb = eachFrameUntilBlast(5000, [](const ordered_json&) {});
  ASSERT_GT(tb, 0);
  const double paused = later(tb, 2300), touched = later(tb, 3100), resumed = later(tb, 3500);
  play(at(paused, "tap 37 310") + at(touched, "down 1 400 100") + at(touched + 50, "up 1 400 100"));
  runUntil(touched + 300);
  auto d = dump();
  EXPECT_TRUE(d["holdFiring"]);
  EXPECT_TRUE(shows(d, "gamepaused_iphone.png"));
  EXPECT_EQ(events("fire").size(), 1u);

  play(at(resumed, "tap 190 225") + at(resumed + 400, "down 1 400 100") + at(resumed + 450, "up 1 400 100"));
  runUntil(resumed + 600);
  EXPECT_EQ(events("fire").size(), 2u);
}

// The outcome comes up in the 300 ms between a resume tap and the return
// of play: play stays standing under it.
TEST_F(Outcome, AnOutcomeShownWhilePlayResumesKeepsPlayStanding) {
  enter(levelWorld(1, 3));
  play("1100 shot -90 0.6\n");
  const double tb = eachFrameUntilBlast(5000, [](const ordered_json&) {});
  ASSERT_GT(tb, 0);
  const double resumeTap = later(tb, 2800);  // the level is won at tb + 3000
  play(at(later(tb, 2400), "tap 37 310") + at(resumeTap, "tap 190 225"));
  runUntil(resumeTap + 500);
  auto won = events("outcome");
  ASSERT_EQ(won.size(), 1u);
  EXPECT_LT(won[0]["t"].get<double>(), resumeTap + kTapFrame + 300);
  auto d = dump();
  EXPECT_TRUE(d["gamePaused"]);
  EXPECT_TRUE(d["holdFiring"]);

  const double t = resumeTap + 500;
  play(at(t, "down 1 400 100") + at(t + 50, "up 1 400 100") + at(t + 200, "tap 37 310"));
  runUntil(t + 400);
  EXPECT_EQ(events("fire").size(), 1u);
  EXPECT_FALSE(shows(dump(), "gamepaused_iphone.png"));
}

// The last potato still flies when a touch asks for the outcome (firing was
// freed by a pause and resume): lost, figures being left; the blast under
// way then removes the last figure and the won overlay is laid over it.
TEST_F(Outcome, ALostOverlayGivesWayToTheWonOneWhenTheBlastUnderWayClearsTheLevel) {
  enter(levelWorld(1, 1));
  play(
      "1100 shot -90 3\n"  // high up: two and a half seconds in the air
      "1500 tap 37 310\n"
      "1600 tap 190 225\n"
      "2000 down 1 400 100\n"
      "2050 up 1 400 100\n"
      "2200 tap 37 310\n");  // no pause overlay over an outcome
  runUntil(2300);
  auto lost = events("outcome");
  ASSERT_EQ(lost.size(), 1u);
  EXPECT_EQ(lost[0]["result"], "lost");
  EXPECT_DOUBLE_EQ(lost[0]["t"].get<double>(), 2000);
  auto d = dump();
  EXPECT_TRUE(shows(d, "level_failed_iphone.png"));
  EXPECT_FALSE(shows(d, "gamepaused_iphone.png"));
  EXPECT_TRUE(shows(d, "potato.png"));

  runUntil(10000);
  auto outcome = events("outcome");
  ASSERT_EQ(outcome.size(), 2u);
  EXPECT_EQ(outcome[1]["result"], "won");
  EXPECT_EQ(outcome[1]["level"], 1);
  auto all = images(dump());
  auto failed = std::find(all.begin(), all.end(), "level_failed_iphone.png");
  auto completed = std::find(all.begin(), all.end(), "level_completed_iphone.png");
  ASSERT_NE(failed, all.end());
  ASSERT_NE(completed, all.end());
  EXPECT_LT(failed, completed);  // the won overlay lies on top
  EXPECT_EQ(dump()["currentLevel"], 2);
  EXPECT_NE(readDefaults().find("lastLevel=2\n"), std::string::npos);
}

TEST_F(Outcome, TryAgainEntersTheLevelAfreshThroughBlank) {
  World w = levelWorld(1, 1);
  w.add(figure(420, 150));  // out of reach: the level is lost
  enter(w);
  play("1100 shot -90 0.6\n");
  json lost = untilOutcome(8000);
  EXPECT_EQ(lost["result"], "lost");
  auto d = dump();
  EXPECT_EQ(d["gameScore"], 10000);
  EXPECT_EQ(d["shotsLeft"], 0);

  const double tap = later(lost["t"], 500);
  play(at(tap, "tap 192 224"));
  runUntil(tap + 1500);
  auto entered = events("scene");
  EXPECT_EQ(lastScenes(2), (std::vector<std::string>{"blank/flip", "level1/flip"}));
  EXPECT_NEAR(entered.back()["t"].get<double>(), tap + kTapFrame + kSwitchFrame + 500 + kSwitchFrame, 1e-6);
  auto again = dump();
  EXPECT_EQ(again["gameScore"], 0);
  EXPECT_EQ(again["shotsLeft"], 1);
  EXPECT_EQ(again["targets"], 2);
  EXPECT_EQ(again["outcomeShown"], "none");
  EXPECT_FALSE(again["holdFiring"]);
  EXPECT_FALSE(again["gamePaused"]);
  EXPECT_EQ(again["power"], 3);
}

// Level 1 as it ships: two shots over the figure's head into the right
// wall lose it, and trying again enters level 1 afresh after blank.
TEST_F(Outcome, TwoMissesInLevel1LoseItAndTryAgainStartsItAfresh) {
  start("level1");
  play("1100 shot -30 3\n2500 shot -30 3\n");
  json lost = untilOutcome(6000);
  EXPECT_EQ(lost["result"], "lost");
  EXPECT_EQ(lost["level"], 1);
  EXPECT_TRUE(events("blast").empty());
  EXPECT_EQ(dump()["targets"], 1);

  const double tap = later(lost["t"], 500);
  play(at(tap, "tap 192 224"));
  runUntil(tap + 1500);
  EXPECT_EQ(lastScenes(2), (std::vector<std::string>{"blank/flip", "level1/flip"}));
  auto again = dump();
  EXPECT_EQ(again["shotsLeft"], 2);
  EXPECT_EQ(again["gameScore"], 0);
  EXPECT_EQ(again["outcomeShown"], "none");
}

TEST_F(Outcome, PauseFreezesAFlyingPotatoUntil300msAfterTheResumeTap) {
  enter(levelWorld(1, 3));
  session().queue(
      "1100 shot -45 1.5\n"
      "1400 tap 37 310\n"
      "1700 tap 190 225\n"
      "1800 tap 37 310\n");  // in the 300 ms after the resume tap: nothing opens
  runUntil(1400);
  ASSERT_EQ(events("fire").size(), 1u);
  auto frozen = dump();
  ASSERT_NE(named(frozen, "potato"), nullptr);
  EXPECT_TRUE(frozen["gamePaused"]);
  EXPECT_TRUE(frozen["holdFiring"]);
  EXPECT_TRUE(shows(frozen, "gamepaused_iphone.png"));
  const double x = (*named(frozen, "potato"))["x"], y = (*named(frozen, "potato"))["y"];

  const double resumed = 1700 + kTapFrame + 300;
  runUntil(resumed - 1);
  auto still = dump();
  EXPECT_EQ((*named(still, "potato"))["x"], x);
  EXPECT_EQ((*named(still, "potato"))["y"], y);
  EXPECT_FALSE(shows(still, "gamepaused_iphone.png"));
  EXPECT_TRUE(still["gamePaused"]);

  runUntil(resumed);
  auto flying = dump();
  ASSERT_NE(named(flying, "potato"), nullptr);
  EXPECT_GT((*named(flying, "potato"))["x"].get<double>(), x);
  EXPECT_FALSE(flying["gamePaused"]);
  EXPECT_FALSE(flying["holdFiring"]);  // free again, though the potato still flies
}

TEST_F(Outcome, InGameOverlaysLeadOnOrResume) {
  struct Case {
    const char* area;
    const char* image;
    const char* tap;
    std::vector<std::string> scenes;  // entered after the tap, in order
  } cases[] = {
      {"37 310", "gamepaused_iphone.png", "317 225", {"mainMenu/crossFade"}},
      {"37 310", "gamepaused_iphone.png", "190 225", {}},
      {"130 310", "levelRestartOnClick.png", "235 210", {"blank/flip", "level1/flip"}},
      {"130 310", "levelRestartOnClick.png", "225 245", {}},
      {"236 310", "levelMainMenuOnClick.png", "225 210", {"mainMenu/crossFade"}},
      {"236 310", "levelMainMenuOnClick.png", "225 245", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.image) + " " + c.tap);
    fresh();
    enter(levelWorld(1, 3));
    play(at(1100, std::string("tap ") + c.area));
    runUntil(1200);
    auto up = dump();
    EXPECT_TRUE(shows(up, c.image));
    EXPECT_TRUE(up["gamePaused"]);
    const size_t before = events("scene").size();
    play(at(1200, std::string("tap ") + c.tap));
    runUntil(2500);
    auto all = scenes();
    std::vector<std::string> after(all.begin() + static_cast<long>(before), all.end());
    EXPECT_EQ(after, c.scenes);
    auto d = dump();
    if (c.scenes.empty()) {
      EXPECT_FALSE(shows(d, c.image));
      EXPECT_FALSE(d["gamePaused"]);
      EXPECT_FALSE(d["holdFiring"]);
    } else if (c.scenes.back() == "level1/flip") {
      EXPECT_EQ(d["scene"], "level1");
      EXPECT_FALSE(shows(d, c.image));
    }
  }
}

}  // namespace
