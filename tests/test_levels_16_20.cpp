// Levels 16 to 20 played from the stage: the gun on the right, level 16's
// sliding blocks on their own clock, level 18's walls released by their
// sticks, level 19's wooden block and pit, level 20's box pyramid.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>

#include "display_query.h"
#include "level_fixture.h"

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

using display_query::collect;
using display_query::withId;
using display_query::withImage;

class Levels16To20 : public LevelFixture {
 protected:
  double xOf(const std::string& id) {
    auto d = dump();
    const auto* o = withId(d, id);
    return o ? (*o)["x"].get<double>() : NAN;
  }
};

// Every figure has come to rest, upright, where the level file puts it.
TEST_F(Levels16To20, FiguresStandWhereTheyArePlaced) {
  for (int level : {16, 17, 18, 19}) expectFiguresStandWherePlaced(level);
}

// With the gun on the right the arrow starts pointing left, and a drag to
// the left stretches it while a drag to the right does not.
TEST_F(Levels16To20, GunOnTheRightReadsDragsMirrored) {
  for (int level : {16, 17, 18}) {
    SCOPED_TRACE("level " + std::to_string(level));
    TearDown();
    SetUp();
    start("level" + std::to_string(level));
    play("1100 down 0 300 150\n");
    auto d = dump();
    EXPECT_NEAR(d["angle"].get<double>(), -180, 1e-6);
    const double w0 = d["arrowWidth"].get<double>();
    play("1120 move 0 320 150\n1140 move 0 340 150\n1160 move 0 360 150\n");
    d = dump();
    EXPECT_LT(d["arrowWidth"].get<double>(), w0 - 30) << "dragging right shortens it";
    const double w1 = d["arrowWidth"].get<double>();
    play("1180 move 0 340 150\n1200 move 0 320 150\n");
    EXPECT_GT(dump()["arrowWidth"].get<double>(), w1 + 30) << "dragging left stretches it";
    play("1220 cancel 0 280 150\n");
  }
}

// Level 16's blocks: block 1 sets off at once and rests at 74 from 1000 to
// 1500 ms; blocks 2 and 3 stand at 93 until 1700 and 2000 ms; and all of
// them go on sliding while the pause overlay holds the world.
TEST_F(Levels16To20, Level16BlocksRunTheirScheduleAndIgnoreThePause) {
  start("level16");
  runUntil(20);
  const double t0 = builtAt("level16");
  ASSERT_GE(t0, 0);
  struct Sample {
    double at;
    const char* id;
    double x;  // NAN: somewhere on its way between the two ends
  } samples[] = {{1000, "block1", 74},  {1490, "block1", 74}, {1690, "block2", 93}, {1990, "block3", 93},
                 {2300, "block2", NAN}, {2500, "block1", 93}, {2900, "block2", 74}, {2900, "block3", NAN}};
  runUntil(t0 + 600);
  EXPECT_GT(xOf("block1"), 74.5);
  EXPECT_LT(xOf("block1"), 92.5) << "block 1 is on its way";
  EXPECT_NEAR(xOf("block2"), 93, 0.01);
  play("1000 tap 30 305\n");  // pause
  ASSERT_EQ(dump()["gamePaused"], true);
  for (const auto& s : samples) {
    runUntil(t0 + s.at);
    const double x = xOf(s.id);
    if (std::isnan(s.x)) {
      EXPECT_GT(x, 74.5) << s.id << " at " << s.at << " ms";
      EXPECT_LT(x, 92.5) << s.id << " at " << s.at << " ms";
    } else {
      EXPECT_NEAR(x, s.x, 0.3) << s.id << " at " << s.at << " ms";
    }
  }
  EXPECT_EQ(dump()["gamePaused"], true) << "all of it under the overlay";
}

// Level 18: a blast next to one stick sets it off; 300 ms later the wall
// beside it turns dynamic and its fence piece goes, so the wall falls, while
// the other wall stays on its piece.
TEST_F(Levels16To20, Level18WallFallsThreeHundredMsAfterItsStickGoesOff) {
  struct Case {
    const char* shot;
    const char *falls, *fallsPiece, *stays, *staysPiece;
  } cases[] = {{"1100 shot -140 1.6\n", "wall1", "wall_1", "wall2", "wall_2"},
               {"1100 shot -186 2.2\n", "wall2", "wall_2", "wall1", "wall_1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shot);
    TearDown();
    SetUp();
    start("level18");
    play(c.shot);
    double blastAt = -1, releasedAt = -1, pieceGoneAt = -1;
    while (eng().now() < 6000) {
      session().frame();
      auto d = dump();
      const auto blasts = events("blast");
      if (blastAt < 0 && !blasts.empty()) blastAt = blasts[0]["t"].get<double>();
      const auto* wall = withId(d, c.falls);
      ASSERT_NE(wall, nullptr);
      if (releasedAt < 0 && (*wall)["body"]["type"] == "dynamic") releasedAt = eng().now();
      if (pieceGoneAt < 0 && !display_query::named(d, c.fallsPiece)) pieceGoneAt = eng().now();
    }
    ASSERT_GE(blastAt, 0);
    ASSERT_GE(releasedAt, 0) << c.falls << " never fell";
    EXPECT_NEAR(releasedAt - blastAt, 300, 20);
    EXPECT_NEAR(pieceGoneAt, releasedAt, 17);
    auto d = dump();
    EXPECT_GT((*withId(d, c.falls))["y"].get<double>(), 120) << "it has fallen";
    const auto* other = withId(d, c.stays);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ((*other)["body"]["type"], "static");
    EXPECT_NE(display_query::named(d, c.staysPiece), nullptr);
  }
}

// Level 18: the wall the left stick holds stands over the figure at the
// left edge. The stored solution's first shot sets the stick off; the wall
// drops beside the figure and shoves it off the stage, which takes it with
// no blast near it. Without that wall the same shots leave a figure.
TEST_F(Levels16To20, Level18ReleasedWallShovesItsFigureOffTheStage) {
  start("level18");
  const std::string shots = solutionShots(18);
  const std::string first = shots.substr(0, shots.find("10100"));
  play(first + "9000 dump -\n");
  auto d = dump();
  EXPECT_EQ(d["targets"], 3);
  for (const auto* f : figures(d)) EXPECT_GT((*f)["x"].get<double>(), 5) << "the edge figure went";
  const auto blasts = events("blast");
  ASSERT_EQ(blasts.size(), 1u);
  const double bx = blasts[0]["x"].get<double>(), by = blasts[0]["y"].get<double>();
  EXPECT_GT(std::hypot(bx - 13, by - 133), 40) << "the blast itself is out of the figure's reach";
  const auto* wall = withId(d, "wall1");
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ((*wall)["body"]["type"], "dynamic");

  struct Case {
    const char* without;
    std::function<bool(const json&)> drop;
  } cases[] = {{"the left wall", [](const json& o) { return o.value("id", "") == "wall1"; }},
               {"the left stick",
                [](const json& o) { return o.value("name", "") == "dynamite" && o["at"][0].get<double>() < 240; }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("without ") + c.without);
    TearDown();
    SetUp();
    enterChanged(18, [&c](json& doc) {
      auto& objects = doc["objects"];
      objects.erase(std::remove_if(objects.begin(), objects.end(), c.drop), objects.end());
    });
    play(shots + "42000 dump -\n");
    EXPECT_GE(dump()["targets"].get<int>(), 1);
    for (const auto& o : events("outcome")) EXPECT_NE(o["result"], "won");
  }
}

// Level 17: a potato sent straight up from the gun strikes the long plank,
// which goes at once; the heavy box on it drops into the notch of the ledge.
TEST_F(Levels16To20, Level17PlankGoesAndItsHeavyBoxDrops) {
  start("level17");
  runUntil(1050);
  ASSERT_NE(withImage(dump(), "level17-longWood.png"), nullptr);
  play("1100 shot -90 3\n6000 dump -\n");
  auto d = dump();
  EXPECT_EQ(withImage(d, "level17-longWood.png"), nullptr);
  const auto* box = withImage(d, "level17-box.png");
  ASSERT_NE(box, nullptr);
  EXPECT_NEAR((*box)["y"].get<double>(), 94.5 - 10, 2) << "it rests in the notch";
  EXPECT_NEAR((*box)["x"].get<double>(), 312, 8);
}

// Level 19: the wooden block stands static until a potato touches it, and
// is dynamic from then on; a shot that misses it leaves it static.
TEST_F(Levels16To20, Level19BlockTurnsDynamicWhenAPotatoTouchesIt) {
  struct Case {
    const char* shot;
    const char* type;
  } cases[] = {{"1100 shot -65 1.4\n", "dynamic"}, {"1100 shot -85 0.8\n", "static"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shot);
    TearDown();
    SetUp();
    start("level19");
    runUntil(1050);
    EXPECT_EQ((*withId(dump(), "woodenBlock"))["body"]["type"], "static");
    play(std::string(c.shot) + "8000 dump -\n");
    auto d = dump();
    const auto* block = withId(d, "woodenBlock");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ((*block)["body"]["type"], c.type);
  }
}

// Level 19: the wooden block stands with its middle just past the rim of
// the pit, the small figure on it. The stored solution's first shot drops
// onto the spring and bounces back into the block: the block tips into the
// pit with the figure, and the blast down there takes the figure. Without
// the spring, or with a block that no touch frees, the same shots leave a
// figure.
TEST_F(Levels16To20, Level19BlockTipsIntoThePitWithItsFigure) {
  start("level19");
  const std::string shots = solutionShots(19);
  play(shots.substr(0, shots.find("10100")) + "9000 dump -\n");
  auto d = dump();
  EXPECT_EQ(d["targets"], 3);
  const auto* block = withId(d, "woodenBlock");
  ASSERT_NE(block, nullptr);
  EXPECT_EQ((*block)["body"]["type"], "dynamic");
  EXPECT_GT((*block)["x"].get<double>(), 250) << "over the rim";
  EXPECT_GT((*block)["y"].get<double>(), 240) << "down in the pit";
  const auto blasts = events("blast");
  ASSERT_EQ(blasts.size(), 1u);
  EXPECT_GT(blasts[0]["y"].get<double>(), 226) << "below the rim, out of reach of the block's top";

  struct Case {
    const char* without;
    std::function<void(json&)> change;
  } cases[] = {{"a block that a touch frees",
                [](json& doc) {
                  for (auto& o : doc["objects"])
                    if (o.value("id", "") == "woodenBlock") o.erase("name");
                }},
               {"the spring", [](json& doc) {
                  auto& objects = doc["objects"];
                  objects.erase(std::remove_if(objects.begin(), objects.end(),
                                               [](const json& o) { return o.value("art", "") == "spring"; }),
                                objects.end());
                }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("without ") + c.without);
    TearDown();
    SetUp();
    enterChanged(19, c.change);
    play(shots + "42000 dump -\n");
    EXPECT_GE(dump()["targets"].get<int>(), 1);
    for (const auto& o : events("outcome")) EXPECT_NE(o["result"], "won");
  }
}

// Level 19's pit: a figure lying in it is taken once play has begun (the
// pit listens from the first shot on) and scores 10000 without a blast of
// its own.
TEST_F(Levels16To20, Level19PitTakesAFallingFigure) {
  enterChanged(19, [](json& doc) {
    for (auto& o : doc["objects"])
      if (o.value("group", "") == "targets" && o.contains("at") && o["at"][0] == 241) o["at"] = {262, 200};
  });
  play("1100 shot -10 0.6\n9000 dump -\n");
  auto d = dump();
  for (const auto* f : figures(d)) EXPECT_LT((*f)["y"].get<double>(), 270) << "none lies in the pit";
  const auto blasts = events("blast");
  int pit = 0;
  for (const auto& sc : events("score")) {
    bool blasted = false;
    for (const auto& b : blasts) blasted = blasted || b["t"] == sc["t"];
    if (!blasted && sc["value"] == 10000) ++pit;
  }
  EXPECT_EQ(pit, 1);
}

std::vector<std::pair<double, double>> boxesOf(const ordered_json& dump) {
  std::vector<const ordered_json*> nodes;
  collect(
      dump["display"], [](const ordered_json& n) { return n.value("image", "") == "level20Box.png"; }, nodes);
  std::vector<std::pair<double, double>> out;
  for (const auto* n : nodes) out.emplace_back((*n)["x"].get<double>(), (*n)["y"].get<double>());
  return out;
}

std::vector<double> boxTurns(const ordered_json& dump) {
  std::vector<const ordered_json*> nodes;
  collect(
      dump["display"], [](const ordered_json& n) { return n.value("image", "") == "level20Box.png"; }, nodes);
  std::vector<double> out;
  for (const auto* n : nodes) out.push_back((*n)["rotation"].get<double>());
  return out;
}

// Level 20: the fifteen boxes are dynamic from the build and settle while
// the figures hang still without bodies; at one second the figures get
// theirs, standing in the gaps where they were placed.
TEST_F(Levels16To20, Level20BoxesSettleBeforeTheFiguresGetTheirBodies) {
  start("level20");
  runUntil(500);
  auto d = dump();
  const json file = levelFile(20);
  std::vector<json> placed;
  for (const auto& o : file["objects"])
    if (o.value("group", "") == "targets" && o["type"] == "image") placed.push_back(o);
  auto early = figures(d);
  ASSERT_EQ(early.size(), 6u);
  for (size_t i = 0; i < early.size(); ++i) {
    EXPECT_FALSE(early[i]->contains("body")) << "figure " << i;
    EXPECT_DOUBLE_EQ((*early[i])["x"].get<double>(), placed[i]["at"][0].get<double>());
    EXPECT_DOUBLE_EQ((*early[i])["y"].get<double>(), placed[i]["at"][1].get<double>());
  }
  std::vector<const ordered_json*> boxes;
  collect(
      d["display"], [](const ordered_json& n) { return n.value("image", "") == "level20Box.png"; }, boxes);
  ASSERT_EQ(boxes.size(), 15u);
  for (const auto* b : boxes) EXPECT_EQ((*b)["body"]["type"], "dynamic");
  runUntil(1100);
  d = dump();
  for (const auto* f : figures(d)) EXPECT_EQ((*f)["body"]["type"], "dynamic");
  runUntil(4000);
  d = dump();
  EXPECT_EQ(d["targets"], 6);
  EXPECT_EQ(boxesOf(d).size(), 15u) << "the pyramid stands";
}

// Level 20: the figures get their bodies inside the pyramid's gaps without
// shoving it: from just before one second to three seconds no box slides
// sideways or tips, and the pyramid only settles onto the figures' heads.
TEST_F(Levels16To20, Level20FiguresTakeTheirBodiesWithoutShovingThePyramid) {
  start("level20");
  runUntil(990);
  const auto before = boxesOf(dump());
  std::vector<double> turnsBefore = boxTurns(dump());
  runUntil(3000);
  const auto after = boxesOf(dump());
  const auto turnsAfter = boxTurns(dump());
  ASSERT_EQ(before.size(), 15u);
  ASSERT_EQ(after.size(), 15u);
  for (size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE("box at " + std::to_string(before[i].first) + ", " + std::to_string(before[i].second));
    EXPECT_NEAR(after[i].first, before[i].first, 1);
    EXPECT_NEAR(after[i].second, before[i].second, 3.5);
    EXPECT_NEAR(turnsAfter[i], turnsBefore[i], 3);
  }
}

// Level 20: a blast at the foot of the pyramid throws a box against the left
// boundary wall, where it is removed; the other boxes stay.
TEST_F(Levels16To20, Level20BoxAgainstASideWallIsRemoved) {
  start("level20");
  play("1100 shot -230 1.2\n");
  auto last = boxesOf(dump());
  std::vector<std::pair<double, double>> gone;
  while (eng().now() < 9000) {
    session().frame();
    auto now = boxesOf(dump());
    if (now.size() < last.size())
      for (const auto& b : last)
        if (std::find(now.begin(), now.end(), b) == now.end() && std::abs(b.first - 240) > 200) gone.push_back(b);
    last = now;
  }
  ASSERT_EQ(last.size(), 14u);
  ASSERT_EQ(gone.size(), 1u) << "the box that went was at a side of the stage";
  EXPECT_LT(gone[0].first, 30);
}

}  // namespace
