// Levels 11 to 15 played from the stage: the wheel pairs that throw what
// falls between them and that the stored solutions need, the footers that
// leave the machinery in sight, level 12's swallowing strip, level 14's
// bars, level 15's undamped floor, and the figures standing where they were
// placed.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "display_query.h"
#include "level_fixture.h"
#include "picture_compare.h"

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

using display_query::collect;
using display_query::withId;

class Levels11To15 : public LevelFixture {
 protected:
  // The middle of the gap between a level's two wheels, from its file.
  static void wheelGap(int level, double& x, double& y) {
    const json file = levelFile(level);
    double top = 0, bottom = 0;
    for (const auto& o : file["objects"]) {
      const std::string id = o.value("id", "");
      if (id == "upperWheel") top = o["at"][1].get<double>() + o["body"]["radius"].get<double>();
      if (id == "lowerWheel") {
        x = o["at"][0].get<double>();
        bottom = o["at"][1].get<double>() - o["body"]["radius"].get<double>();
      }
    }
    y = (top + bottom) / 2;
  }
};

// Every figure has come to rest, upright, where the level file puts it.
TEST_F(Levels11To15, FiguresStandWhereTheyArePlaced) {
  for (int level : {11, 12, 13, 14, 15}) expectFiguresStandWherePlaced(level);
}

// A ball laid in the gap between a level's two wheels is thrown out to the
// side their facing rims run to: left in level 11, right in level 13.
TEST_F(Levels11To15, WheelPairsThrowWhatEntersTheGapToTheirSide) {
  struct Case {
    int level;
    int side;  // -1 left, +1 right
  } cases[] = {{11, -1}, {13, +1}};
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    TearDown();
    SetUp();
    double gx = 0, gy = 0;
    wheelGap(c.level, gx, gy);
    enterChanged(c.level, [&](json& doc) {
      doc["objects"].push_back({{"type", "circle"},
                                {"id", "ball"},
                                {"at", {gx, gy}},
                                {"radius", 4.5},
                                {"body", {{"type", "dynamic"}, {"friction", 0.3}, {"bounce", 0.2}}}});
    });
    // Its fastest run along the side, frame by frame, and where it got to.
    double fastest = 0, x = gx;
    while (eng().now() <= 400) {
      session().frame();
      auto d = dump();
      const auto* ball = withId(d, "ball");
      ASSERT_NE(ball, nullptr);
      fastest = std::max(fastest, c.side * (*ball)["body"]["vx"].get<double>());
      x = (*ball)["x"].get<double>();
    }
    EXPECT_GT(c.side * (x - gx), 25) << "it left the gap";
    EXPECT_GT(fastest, 100) << "thrown " << (c.side < 0 ? "left" : "right");
  }
}

// A level built round its machine is won through it: its stored solution
// wins the level as it stands, and played in a copy of the level with a
// part of its machine taken out it leaves figures standing. Level 11's
// potato is thrown by the wheels and crosses the ditch on the lever.
TEST_F(Levels11To15, StoredSolutionsNeedTheirMachine) {
  struct Case {
    int level;
    const char* what;
    std::vector<std::string> kinds;  // machinery taken out
    std::vector<std::string> ids;    // objects taken out
  } cases[] = {{11, "wheels standing still", {"wheelPair"}, {}},
               {11, "no lever on its jack", {"pivot", "shuttle"}, {"lever", "jack"}}};
  auto erase = [](json& list, const std::vector<std::string>& names, const char* field) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const json& e) {
                                return std::find(names.begin(), names.end(), e.value(field, "")) != names.end();
                              }),
               list.end());
  };
  for (const auto& c : cases) {
    for (bool whole : {true, false}) {
      SCOPED_TRACE("level " + std::to_string(c.level) + (whole ? " as it stands" : std::string(" with ") + c.what));
      TearDown();
      SetUp();
      enterChanged(c.level, [&](json& doc) {
        if (whole) return;
        const auto machines = doc["machinery"].size(), objects = doc["objects"].size();
        erase(doc["machinery"], c.kinds, "kind");
        erase(doc["objects"], c.ids, "id");
        ASSERT_EQ(doc["machinery"].size() + c.kinds.size(), machines);
        ASSERT_EQ(doc["objects"].size() + c.ids.size(), objects);
      });
      play(solutionShots(c.level));
      runUntil(eng().now() + 12000);
      bool won = false;
      for (const auto& e : events("outcome")) won = won || e["result"] == "won";
      EXPECT_EQ(won, whole);
      if (!whole) {
        EXPECT_GT(dump()["targets"], 0);
      }
    }
  }
}

// The footers of levels 11 and 13 stand in front of the machinery's lower
// end and frame the bar: at rest the lower wheel and the jack, down to the
// footer's soil, look the same as with the footer taken out.
TEST_F(Levels11To15, FootersLeaveTheMachineryInSight) {
  struct Case {
    int level;
    const char* footer;
    const char* lowerWheel;
    const char* jack;
  } cases[] = {{11, "level11footerBg.png", "lowerWheel", "jack"},
               {13, "level13wheel-down_new.png", "lowerWheel", "jack"}};
  constexpr int kSoilTop = 282;
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    std::vector<picture_compare::SurfacePtr> shots;
    std::vector<picture_compare::Box> boxes;
    for (bool withFooter : {true, false}) {
      TearDown();
      SetUp();
      enterChanged(c.level, [&](json& doc) {
        auto& objects = doc["objects"];
        if (!withFooter)
          objects.erase(std::remove_if(objects.begin(), objects.end(),
                                       [&](const json& o) { return o.value("file", "") == c.footer; }),
                        objects.end());
      });
      play("3000 screenshot " + path("rest.png") + "\n");
      shots.push_back(picture_compare::loadRgba(path("rest.png")));
      ASSERT_TRUE(shots.back());
      if (!withFooter) continue;
      auto d = dump();
      for (const char* id : {c.lowerWheel, c.jack}) {
        const auto* n = withId(d, id);
        ASSERT_NE(n, nullptr) << id;
        const int left = static_cast<int>((*n)["x"].get<double>() - (*n)["width"].get<double>() / 2);
        const int top = static_cast<int>((*n)["y"].get<double>() - (*n)["height"].get<double>() / 2);
        const int bottom =
            std::min(kSoilTop, static_cast<int>((*n)["y"].get<double>() + (*n)["height"].get<double>() / 2));
        boxes.push_back({left, top, static_cast<int>((*n)["width"].get<double>()), bottom - top});
      }
    }
    for (const auto& b : boxes) EXPECT_LT(picture_compare::differingShare(*shots[0], *shots[1], b), 0.02);
  }
}

// Level 12: a short shot drops into the gap right of the gun and is
// swallowed at its bottom (no blast, firing free, the shot spent), while a
// figure that lies on the same strip stays and still counts.
TEST_F(Levels11To15, Level12StripSwallowsPotatoesButKeepsFigures) {
  enterChanged(12, [](json& doc) {
    for (auto& o : doc["objects"])
      if (o.value("group", "") == "targets" && o.contains("at") && o["at"][0] == 303.5) o["at"] = {150, 260};
  });
  play("1100 shot -10 0.9\n4000 dump -\n");
  auto d = dump();
  EXPECT_EQ(potato(d), nullptr);
  EXPECT_TRUE(events("blast").empty());
  EXPECT_EQ(d["shotsLeft"], 2);
  EXPECT_EQ(d["holdFiring"], false);
  EXPECT_EQ(d["targets"], 3) << "the figure on the strip is not swallowed";
  EXPECT_EQ(d["gameScore"], 0);
  bool inGap = false;
  for (const auto* f : figures(d)) inGap = inGap || ((*f)["y"].get<double>() > 250 && (*f)["x"].get<double>() < 245);
  EXPECT_TRUE(inGap);
  EXPECT_TRUE(events("outcome").empty());
}

// Level 14: a flat shot breaks the first bar only; its box drops down the
// rock to the ground while the second bar and its box stay where they were.
TEST_F(Levels11To15, Level14BarDropsOnlyItsOwnBox) {
  start("level14");
  play("1100 shot 0 2\n5000 dump -\n");
  auto d = dump();
  const ordered_json* bar1 = display_query::withImage(d, "level14-1st_bar.png");
  const ordered_json* bar2 = display_query::withImage(d, "level14-2nd_bar.png");
  EXPECT_EQ(bar1, nullptr) << "the bar that was hit is gone";
  ASSERT_NE(bar2, nullptr);
  EXPECT_NEAR((*bar2)["x"].get<double>(), 281, 0.5);
  std::vector<const ordered_json*> boxes;
  collect(
      d["display"], [](const ordered_json& n) { return n.value("image", "") == "level14-box.png"; }, boxes);
  ASSERT_EQ(boxes.size(), 2u);
  int fallen = 0, onBar = 0;
  for (const auto* b : boxes) {
    if ((*b)["y"].get<double>() > 150) ++fallen;
    if (std::abs((*b)["y"].get<double>() - 69) < 1 && std::abs((*b)["x"].get<double>() - 280.5) < 1) ++onBar;
  }
  EXPECT_EQ(fallen, 1);
  EXPECT_EQ(onBar, 1);
}

// Level 14's figures stand apart: none of the single shots that used to
// take both in one blast leaves the level won.
TEST_F(Levels11To15, Level14IsNotWonByOneShot) {
  struct Shot {
    double angle, power;
  } shots[] = {{-60, 1.6}, {-55, 1.5}, {-40, 1.4}, {-30, 1.3}, {-30, 1.7}};
  for (const auto& s : shots) {
    SCOPED_TRACE("shot " + std::to_string(s.angle) + " " + std::to_string(s.power));
    TearDown();
    SetUp();
    start("level14");
    play("1100 shot " + std::to_string(s.angle) + " " + std::to_string(s.power) + "\n");
    runUntil(13000);
    ASSERT_EQ(events("fire").size(), 1u);
    EXPECT_GT(dump()["targets"], 0);
    for (const auto& e : events("outcome")) EXPECT_NE(e["result"], "won");
  }
}

// Level 15: a potato rolling along the floor keeps its speed, since the
// floor strips carry no tag; the same floor tagged "ground" slows it.
TEST_F(Levels11To15, Level15FloorNeverDampsARollingPotato) {
  struct Case {
    bool tagged;
    double minKept, maxKept;  // share of its speed kept from x 150 to x 215
  } cases[] = {{false, 0.95, 1.05}, {true, 0, 0.85}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tagged ? "floor tagged ground" : "the level's own floor");
    TearDown();
    SetUp();
    enterChanged(15, [&](json& doc) {
      for (auto& o : doc["objects"])
        if (c.tagged && o["type"] == "rect" && o["topLeft"][1] == 233.5) o["name"] = "ground";
    });
    play("1100 shot 0 0.8\n");
    double vAt100 = 0, vAt215 = 0;
    bool seen = false;
    while (eng().now() < 6000 && vAt215 == 0) {
      session().frame();
      auto d = dump();
      const auto* p = potato(d);
      if (!p && seen) break;
      if (!p) continue;
      seen = true;
      const double x = (*p)["x"].get<double>(), vx = (*p)["body"]["vx"].get<double>();
      if (vAt100 == 0 && x >= 150) vAt100 = vx;
      if (x >= 215 || (vAt100 > 0 && vx < 10)) vAt215 = vx;
    }
    ASSERT_GT(vAt100, 50);
    EXPECT_GE(vAt215 / vAt100, c.minKept);
    EXPECT_LE(vAt215 / vAt100, c.maxKept);
  }
}

}  // namespace
