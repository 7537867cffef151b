// Levels 26 to 30 as a player meets their machinery: level 27's swinging
// lever and the box its rope holds up, level 28's countdown,
// which runs on under every overlay, ends the level one tick after 0 and is
// gone once the level is left, and level 29's pair of strips that open and
// close the way past the spinning wheel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include "display_query.h"
#include "level_fixture.h"
#include "world_fixture.h"

namespace {

using nlohmann::ordered_json;

class Levels26To30 : public LevelFixture {
 protected:
  std::vector<nlohmann::json> outcomes() { return events("outcome"); }
};

// The countdown's counter as the stage shows it: the group standing on the
// stage outside every scene, framed by its 200 x 100 rectangle.
struct Countdown {
  bool found = false;
  bool onTop = false;
  double x = 0, y = 0, alpha = 0;
  int value = -1;
};

Countdown countdownOf(const ordered_json& dump) {
  Countdown c;
  const auto& stage = dump["display"]["children"];
  for (size_t i = 0; i < stage.size(); ++i) {
    const auto& g = stage[i];
    if (!g.contains("children") || g["children"].empty()) continue;
    const auto& frame = g["children"][0];
    if (frame["type"] != "rect" || frame["width"] != 200.0 || frame["height"] != 100.0) continue;
    c.found = true;
    c.onTop = i + 1 == stage.size();
    c.x = g["x"].get<double>();
    c.y = g["y"].get<double>();
    c.alpha = g["alpha"].get<double>();
    std::vector<std::pair<double, char>> digits;
    for (const auto& part : g["children"])
      if (part.contains("children"))
        for (const auto& d : part["children"]) {
          const std::string image = d.value("image", "");
          if (image.size() == 6 && image[0] == 'o') digits.push_back({d["x"].get<double>(), image[1]});
        }
    std::sort(digits.begin(), digits.end());
    std::string text;
    for (const auto& d : digits) text += d.second;
    if (!text.empty()) c.value = std::stoi(text);
  }
  return c;
}

class Countdown28 : public Levels26To30 {
 protected:
  Countdown countdownAt(double t) {
    runUntil(t);
    return countdownOf(dump());
  }
};

TEST_F(Countdown28, ShowsAtItsPlaceAndReadsDownToTheLostOverlayOneTickAfterZero) {
  start("level28");
  runUntil(50);
  const double t0 = builtAt("level28");
  ASSERT_GE(t0, 0);
  EXPECT_EQ(countdownAt(t0 + 400).alpha, 0) << "hidden for the first half second";
  const Countdown shown = countdownAt(t0 + 600);
  EXPECT_EQ(shown.alpha, 1);
  EXPECT_EQ(shown.x, -150);
  EXPECT_EQ(shown.y, -30);
  EXPECT_TRUE(shown.onTop);
  const struct {
    double at;
    int value;
  } reads[] = {{1050, 59}, {2050, 58}, {59050, 1}, {60050, 0}};
  for (const auto& r : reads) EXPECT_EQ(countdownAt(t0 + r.at).value, r.value) << "at " << r.at;
  runUntil(t0 + 60950);
  EXPECT_TRUE(outcomes().empty());
  runUntil(t0 + 61100);
  ASSERT_EQ(outcomes().size(), 1u);
  EXPECT_EQ(outcomes()[0]["result"], "lost");
  EXPECT_EQ(countdownOf(dump()).value, 0) << "the counter does not show -1";
}

TEST_F(Countdown28, RunsOnUnderThePauseOverlayAndTheSameInEasyMode) {
  const struct {
    const char* defaults;
    int shots;
  } cases[] = {{"difficultyLevelSettings=1\n", 15}, {"difficultyLevelSettings=0\n", 17}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.defaults);
    TearDown();
    SetUp();
    writeDefaults(c.defaults);
    start("level28");
    runUntil(50);
    const double t0 = builtAt("level28");
    play("1500 tap 30 305\n");  // the pause overlay
    ASSERT_TRUE(dump()["gamePaused"].get<bool>());
    EXPECT_EQ(dump()["shotsLeft"].get<int>(), c.shots);
    EXPECT_EQ(countdownAt(t0 + 5050).value, 55);
    EXPECT_TRUE(dump()["gamePaused"].get<bool>());
  }
}

// Restarting brings the level back with a fresh count whose counter stands
// over the new scene; going to the main menu takes it off the stage and
// stops it.
TEST_F(Countdown28, LeavingStopsAndHidesItAndARetryStartsItAfreshOnTop) {
  start("level28");
  play("5000 tap 130 305\n5300 tap 235 210\n");  // the restart overlay, then restart
  runUntil(7000);
  const double t1 = builtAt("level28");
  ASSERT_GT(t1, 5000) << "the level was entered afresh";
  const Countdown again = countdownAt(t1 + 1050);
  EXPECT_EQ(again.value, 59);
  EXPECT_EQ(again.alpha, 1);
  EXPECT_TRUE(again.onTop) << "not hidden under the scene entered after it";
  EXPECT_EQ(countdownAt(t1 + 3050).value, 57) << "one countdown, not two";

  const double tap = t1 + 3100;
  play(std::to_string(tap) + " tap 236 310\n" + std::to_string(tap + 300) +
       " tap 225 210\n");  // menu overlay, then the main menu
  runUntil(tap + 2000);
  ASSERT_NE(builtAt("mainMenu"), -1);
  const Countdown gone = countdownAt(tap + 2000);
  EXPECT_EQ(gone.alpha, 0);
  EXPECT_EQ(gone.x, -500);
  EXPECT_EQ(gone.y, -500);
  const int stopped = gone.value;
  EXPECT_EQ(countdownAt(tap + 70000).value, stopped);
  EXPECT_TRUE(outcomes().empty()) << "no retry from a level that was left";
}

// Won well inside the minute: the count running out later does not win a
// second time, and the next-level tap leads to level 29, which shows no
// countdown.
TEST_F(Countdown28, AWinIsKeptWhenTheCountRunsOutAndNoLaterLevelShowsTheCounter) {
  start("level28");
  play(solutionShots(28));
  runUntil(builtAt("level28") + 62000);
  int won = 0;
  for (const auto& e : outcomes()) won += e["result"] == "won";
  EXPECT_EQ(won, 1);
  for (const auto& e : outcomes()) EXPECT_NE(e["result"], "lost");
  EXPECT_NE(readDefaults().find("lastLevel=29\n"), std::string::npos) << readDefaults();
  play(std::to_string(eng().now() + 100) + " tap 195 225\n");
  runUntil(eng().now() + 3000);
  ASSERT_GT(builtAt("level29"), 0);
  EXPECT_EQ(dump()["currentLevel"].get<int>(), 29);
  const Countdown later = countdownAt(eng().now() + 2000);
  EXPECT_EQ(later.alpha, 0);
  EXPECT_EQ(later.x, -500);
}

class Level27 : public Levels26To30 {
 protected:
  const ordered_json* node(const ordered_json& d, const std::string& id) { return display_query::withId(d, id); }
  // The lever's rotation every frame from..to after the build, checking
  // that its lower end stays where it is hinged.
  std::vector<double> leverBetween(double t0, double from, double to) {
    std::vector<double> r;
    runUntil(t0 + from);
    while (eng().now() <= t0 + to + 1e-6) {
      auto d = dump();
      const auto& lever = *node(d, "lever");
      EXPECT_NEAR(lever["x"].get<double>(), 451, 0.3);
      EXPECT_NEAR(lever["y"].get<double>(), 186, 0.3);
      r.push_back(lever["rotation"].get<double>());
      runUntil(eng().now() + 1);
    }
    return r;
  }
};

TEST_F(Level27, TheLeverSwingsAboutItsLowerEndOnScheduleAndUnderThePauseOverlay) {
  start("level27");
  runUntil(50);
  const double t0 = builtAt("level27");
  for (double r : leverBetween(t0, 1000, 1500)) EXPECT_NEAR(r, 30, 0.3);
  play(std::to_string(t0 + 1600) + " tap 30 305\n");  // the pause overlay
  ASSERT_TRUE(dump()["gamePaused"].get<bool>());
  for (double r : leverBetween(t0, 2500, 3000)) EXPECT_NEAR(r, -20, 0.3);
  for (double r : leverBetween(t0, 4000, 4500)) EXPECT_NEAR(r, 30, 0.3);
  EXPECT_TRUE(dump()["gamePaused"].get<bool>());
}

// A potato that strikes the hanging box leaves it where it hangs; one that
// strikes the rope takes the rope away and the box falls.
TEST_F(Level27, TheTopBoxHangsFixedUntilTheRopeIsShot) {
  start("level27");
  play("1100 shot -21 2.2\n");
  bool struck = false;
  double lastVx = 0;
  while (eng().now() < 5000) {
    runUntil(eng().now() + 1000.0 / 60);
    auto d = dump();
    const auto& box = *node(d, "topBox");
    ASSERT_EQ(box["x"].get<double>(), 363);
    ASSERT_EQ(box["y"].get<double>(), 60);
    ASSERT_EQ(box["body"]["type"], "static");
    if (const auto* potato = display_query::named(d, "potato")) {
      const double vx = (*potato)["body"]["vx"].get<double>();
      if (lastVx > 300 && vx < 0 && std::fabs((*potato)["x"].get<double>() - 338) < 6) struck = true;
      lastVx = vx;
    }
  }
  EXPECT_TRUE(struck) << "the potato struck the box's side and bounced back";
  ASSERT_NE(display_query::withImage(dump(), "level27-rope.png"), nullptr);

  while (dump()["holdFiring"].get<bool>() && eng().now() < 15000) runUntil(eng().now() + 100);
  const double shot = eng().now() + 50;
  play(std::to_string(shot) + " shot -25 2.4\n");
  runUntil(shot + 3000);
  auto d = dump();
  EXPECT_EQ(display_query::withImage(d, "level27-rope.png"), nullptr) << "the rope is gone";
  const auto* box = node(d, "topBox");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ((*box)["body"]["type"], "dynamic");
  EXPECT_GT((*box)["y"].get<double>(), 150) << "and the box fell";
}

// The pyramid's wedges interlock: left alone, each piece stays where the
// level puts it, upright, until the first blast.
TEST_F(Level27, ThePyramidStandsAsBuiltUntilAShotIsFired) {
  start("level27");
  runUntil(3000);
  const auto d = dump();
  std::vector<const ordered_json*> pieces;
  display_query::collect(
      d["display"], [](const ordered_json& n) { return n.value("image", "").rfind("level27-bottomBox", 0) == 0; },
      pieces);
  std::vector<nlohmann::json> placed;
  const nlohmann::json file = levelFile(27);
  for (const auto& o : file["objects"])
    if (o.value("file", "").rfind("level27-bottomBox", 0) == 0) placed.push_back(o);
  ASSERT_EQ(pieces.size(), 9u);
  ASSERT_EQ(placed.size(), 9u);
  for (size_t i = 0; i < placed.size(); ++i) {
    SCOPED_TRACE("piece at " + placed[i]["at"].dump());
    const auto& piece = *pieces[i];
    EXPECT_NEAR(piece["x"].get<double>(), placed[i]["at"][0].get<double>(), 0.5);
    EXPECT_NEAR(piece["y"].get<double>(), placed[i]["at"][1].get<double>(), 0.5);
    EXPECT_NEAR(piece["rotation"].get<double>(), 0, 0.5);
    EXPECT_LT(display_query::speedOf(piece), 1);
  }
}

// The stored solution wins through the rope and the box it holds up: in a
// copy of the level without the rope the same shots no longer win.
TEST_F(Level27, TheStoredSolutionNeedsTheRope) {
  const auto wins = [&](bool withRope) {
    TearDown();
    SetUp();
    enterChanged(27, [withRope](nlohmann::json& doc) {
      auto& objects = doc["objects"];
      if (!withRope)
        objects.erase(std::remove_if(objects.begin(), objects.end(),
                                     [](const nlohmann::json& o) { return o.value("name", "") == "fence2"; }),
                      objects.end());
    });
    play(solutionShots(27));
    runUntil(eng().now() + 8000);
    for (const auto& e : outcomes())
      if (e["result"] == "won") return true;
    return false;
  };
  EXPECT_TRUE(wins(true));
  EXPECT_FALSE(wins(false));
}

// A potato's blast beside level 30's dynamite sets it off, and the stick
// takes the plank over it away with the figure standing there.
TEST_F(Levels26To30, ABlastBesideTheDynamiteTakesThePlankAndItsFigure) {
  start("level30");
  runUntil(1050);
  auto before = dump();
  ASSERT_NE(display_query::named(before, "dynamite"), nullptr);
  ASSERT_NE(display_query::named(before, "fence"), nullptr);
  const int figures = before["targets"].get<int>();
  play("1100 shot -60 2.2\n");
  runUntil(7000);
  const auto blasts = events("blast");
  ASSERT_FALSE(blasts.empty());
  EXPECT_LE(std::hypot(blasts[0]["x"].get<double>() - 352, blasts[0]["y"].get<double>() - 269), 40);
  auto after = dump();
  EXPECT_EQ(display_query::named(after, "dynamite"), nullptr);
  EXPECT_EQ(display_query::named(after, "fence"), nullptr);
  EXPECT_EQ(after["targets"].get<int>(), figures - 1);
}

// Nothing the player cannot see turns a lob back at the top of level 29:
// a potato fired straight up climbs past the stage's top edge.
TEST_F(Levels26To30, ALobStraightUpInLevel29RisesPastTheTopOfTheStage) {
  start("level29");
  play("1100 shot -90 2.6\n");
  double highest = 320;
  while (eng().now() < 4000) {
    runUntil(eng().now() + 1000.0 / 60);
    const auto d = dump();
    if (const auto* potato = display_query::named(d, "potato"))
      highest = std::min(highest, (*potato)["y"].get<double>());
  }
  EXPECT_LT(highest, -50);
}

struct Strips {
  bool top = false, bottom = false, wheel = false;  // true: a sensor, passable
};

class SensorPair29 : public Levels26To30 {
 protected:
  Strips strips() {
    auto d = dump();
    auto sensor = [&](const char* id) { return (*display_query::withId(d, id))["body"]["sensor"].get<bool>(); };
    return {sensor("topSensor"), sensor("bottomSensor"), sensor("wheel")};
  }
  // Plays frame by frame until the test holds; the time it first held, or -1.
  double until(const std::function<bool(const Strips&)>& test, double limit) {
    while (eng().now() < limit) {
      runUntil(eng().now() + 1000.0 / 60);
      if (test(strips())) return eng().now();
    }
    return -1;
  }
  void shootWhenFree(const char* shot, double limit) {
    while (dump()["holdFiring"].get<bool>() && eng().now() < limit) runUntil(eng().now() + 100);
    play(std::to_string(eng().now() + 50) + " shot " + shot + "\n");
  }
};

// A potato over the middle ledge opens the top strip and the wheel; the
// strip closes again after a second and the wheel stays open until a potato
// under the ledge touches the bottom strip, which shuts the wheel.
TEST_F(SensorPair29, TheTopStripOpensTheWheelUntilTheBottomStripShutsIt) {
  start("level29");
  runUntil(1000);
  const Strips first = strips();
  EXPECT_FALSE(first.top || first.bottom || first.wheel) << "all solid at the start";
  play("1100 shot -135 3.0\n");
  const double opened = until([](const Strips& s) { return s.top; }, 6000);
  ASSERT_GT(opened, 0);
  EXPECT_TRUE(strips().wheel);
  EXPECT_FALSE(strips().bottom);
  runUntil(opened + 980);
  EXPECT_TRUE(strips().top);
  runUntil(opened + 1020);
  EXPECT_FALSE(strips().top) << "solid again a second after the touch";
  EXPECT_TRUE(strips().wheel) << "the wheel stays passable";

  shootWhenFree("-165 3.0", 20000);
  const double shut = until([](const Strips& s) { return s.bottom; }, eng().now() + 3000);
  ASSERT_GT(shut, 0);
  EXPECT_TRUE(strips().wheel == false) << "the bottom strip makes the wheel solid";
  runUntil(shut + 1020);
  const Strips after = strips();
  EXPECT_FALSE(after.top || after.bottom || after.wheel);
}

// The strip pair in a world of its own, laid flat so that two pebbles fall
// onto them one after the other: a strip touched while the other is open
// closes with the other's hold, and the wheel keeps what the last touched
// strip made of it.
class SensorPairWorld : public WorldFixture {
 protected:
  static world::json strip(const char* tag, double left) {
    world::json o = world::rect(tag, left, 200, 40, 2, {{"type", "static"}, {"shape", "rect"}, {"friction", 0.3}});
    o["id"] = tag;
    return o;
  }
  static world::json pebble(const char* id, double x, double top) {
    world::json o = world::rect("", x, top, 8, 8, world::dynamicBody(1));
    o["id"] = id;
    return o;
  }
  Strips strips() {
    auto d = dump();
    auto sensor = [&](const char* id) { return (*display_query::withId(d, id))["body"]["sensor"].get<bool>(); };
    return {sensor("topSensor"), sensor("bottomSensor"), sensor("wheel")};
  }
};

TEST_F(SensorPairWorld, AStripTouchedWhileTheOtherIsOpenClosesWithItsHold) {
  world::World w;
  w.add(world::figure(440, 50))
      .add(strip("topSensor", 100))
      .add(strip("bottomSensor", 200))
      .add(world::rect("", 80, 260, 200, 10, world::staticBody(0.3)))
      .add(pebble("early", 116, 185))
      .add(pebble("late", 216, 100))
      .add({{"type", "circle"},
            {"id", "wheel"},
            {"name", "wheel"},
            {"at", {380, 100}},
            {"radius", 16},
            {"body", {{"type", "kinematic"}, {"friction", 100}, {"angularVelocity", 2000}}}})
      .machine({{"kind", "sensorPair"}, {"top", "topSensor"}, {"bottom", "bottomSensor"}, {"wheel", "wheel"}});
  enter(w);
  double topOpened = -1, bottomOpened = -1;
  Strips s;
  while (eng().now() < 3000 && (topOpened < 0 || bottomOpened < 0)) {
    session().frame();  // one frame at a time, so each change is seen in the frame after it
    s = strips();
    if (s.top && topOpened < 0) {
      topOpened = eng().now();
      EXPECT_TRUE(s.wheel) << "the top strip opens the wheel";
    }
    if (s.bottom && bottomOpened < 0) bottomOpened = eng().now();
  }
  ASSERT_GT(topOpened, 0);
  ASSERT_GT(bottomOpened, topOpened + 200) << "the late pebble touches its strip while the first is still open";
  ASSERT_LT(bottomOpened, topOpened + 800);
  EXPECT_FALSE(strips().wheel) << "the bottom strip shut the wheel";
  runUntil(topOpened + 1000 - 20);
  EXPECT_TRUE(strips().top && strips().bottom);
  runUntil(topOpened + 1000 + 20);
  s = strips();
  EXPECT_FALSE(s.top || s.bottom) << "both close with the first touch's hold";
  EXPECT_FALSE(s.wheel);
  runUntil(bottomOpened + 1000 + 20);
  s = strips();
  EXPECT_FALSE(s.top || s.bottom) << "and the second hold ending changes nothing";
}

}  // namespace
