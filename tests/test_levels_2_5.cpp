// Levels 2 to 5 played through the gun: figures that stand where they were
// placed, the bare hills of level 2, the roof over level 3's figure, the
// boulder of level 4 and the lid of level 5's pen.
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "levels/level_scene.h"
#include "levels/reader/catalogue.h"
#include "levels/reader/json_fields.h"
#include "levels/reader/level_data.h"
#include "rules/level_state.h"
#include "world_fixture.h"

namespace {

using namespace world;

struct Sample {
  double x, y, vx, vy;
};

class LevelPlay : public GameFixture {
 protected:
  // Enters level n as the catalogue and its file make it, with each object
  // of the file passed through change first.
  void enterChanged(int n, const std::function<void(json&)>& change) {
    start("");
    json doc = levels::readJsonFile(levels::levelFilePath(n));
    for (auto& o : doc["objects"]) change(o);
    const auto data = levels::parseLevel(doc, "changed level" + std::to_string(n));
    const auto row = levels::catalogueRow(n);
    const std::string name = "level" + std::to_string(n);
    eng().scenes().add(name, [&eng = eng(), row, data] { return levels::makeLevelScene(eng, row, data); });
    eng().scenes().gotoScene(name);
    runUntil(0);
  }

  // Plays frame by frame up to ms and returns the potato's path, one sample
  // a frame for as long as it is on stage.
  std::vector<Sample> potatoPath(double ms) {
    std::vector<Sample> path;
    while (eng().now() <= ms) {
      session().frame();
      const auto d = dump();
      if (const auto* p = named(d, "potato"))
        path.push_back({(*p)["x"].get<double>(), (*p)["y"].get<double>(), (*p)["body"]["vx"].get<double>(),
                        (*p)["body"]["vy"].get<double>()});
    }
    return path;
  }

  bool won(int level) {
    for (const auto& e : events("outcome"))
      if (e["result"] == "won" && e["level"] == level) return true;
    return false;
  }
  int figuresLeft() { return dump()["targets"].get<int>(); }
};

// Table cases carry a name, used for the test's name and in its messages.
template <class Case>
requires requires(Case c) { std::string(c.name); }
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
const auto byName = [](const auto& info) { return std::string(info.param.name); };

// The first frame whose velocity differs from the previous frame's by more
// than a frame of gravity could make: the potato's first impact.
std::optional<size_t> firstImpact(const std::vector<Sample>& path) {
  constexpr double kGravityPerFrame = 750.0 / 60;
  for (size_t i = 1; i < path.size(); ++i)
    if (std::hypot(path[i].vx - path[i - 1].vx, path[i].vy - path[i - 1].vy - kGravityPerFrame) > 40) return i;
  return std::nullopt;
}

// ---------------------------------------------------------------------------
// Every figure of levels 2 to 5 gets its body at 1000 ms and stays where the
// level put it: at 3000 ms none has slid, tipped or fallen off.

class FiguresStand : public LevelPlay, public ::testing::WithParamInterface<int> {};

TEST_P(FiguresStand, WhereTheLevelPlacesThem) {
  start("level" + std::to_string(GetParam()));
  runUntil(500);
  const auto early = dump();
  const auto placed = (*named(early, rules::kTargetsGroupTag))["children"];
  ASSERT_FALSE(placed.empty());
  runUntil(3000);
  const auto late = dump();
  const auto later = (*named(late, rules::kTargetsGroupTag))["children"];
  ASSERT_EQ(later.size(), placed.size());
  for (size_t i = 0; i < placed.size(); ++i) {
    SCOPED_TRACE("figure " + std::to_string(i + 1));
    ASSERT_TRUE(later[i].contains("body"));
    EXPECT_LT(speedOf(later[i]), 1.0);
    EXPECT_NEAR(later[i]["x"].get<double>(), placed[i]["x"].get<double>(), 1.5);
    EXPECT_NEAR(later[i]["y"].get<double>(), placed[i]["y"].get<double>(), 1.5);
    EXPECT_NEAR(later[i]["rotation"].get<double>(), placed[i]["rotation"].get<double>(), 3.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels2To5, FiguresStand, ::testing::Values(2, 3, 4, 5),
                         [](const auto& info) { return "level" + std::to_string(info.param); });

// ---------------------------------------------------------------------------
// Level 2's hills carry no tag, so nothing damps a potato rolling over them:
// a low shot that first lands short of the ridge still rolls over it into
// the hollow and stops against the figure. The same shots on the same hills
// tagged "ground" are slowed and come to rest on the near side.

struct RollingShot {
  const char* name;
  // ctest lists the case by its name, not its bytes.
  friend void PrintTo(const RollingShot& c, std::ostream* os) { *os << c.name; }
  double angle, power;
};

class Level2Rolling : public LevelPlay, public ::testing::WithParamInterface<RollingShot> {
 protected:
  std::string shot() const {
    return "1100 shot " + std::to_string(GetParam().angle) + " " + std::to_string(GetParam().power) + "\n";
  }
};

TEST_P(Level2Rolling, OverTheBareRidgeIntoTheHollow) {
  start("level2");
  play(shot());
  runUntil(12000);
  const auto blasts = events("blast");
  ASSERT_EQ(blasts.size(), 1u);
  EXPECT_GT(blasts[0]["x"].get<double>(), 318);  // in the hollow, past the ridge
  EXPECT_TRUE(won(2));
}

TEST_P(Level2Rolling, StopsShortOnHillsTaggedGround) {
  enterChanged(2, [](json& o) {
    if (o["type"] == "anchor") o["name"] = "ground";
  });
  play(shot());
  runUntil(12000);
  const auto blasts = events("blast");
  ASSERT_EQ(blasts.size(), 1u);
  EXPECT_LT(blasts[0]["x"].get<double>(), 300);
  EXPECT_EQ(figuresLeft(), 1);
}

INSTANTIATE_TEST_SUITE_P(LowShots, Level2Rolling,
                         ::testing::Values(RollingShot{"Level", 0, 2.0}, RollingShot{"SlightlyUp", -5, 1.8},
                                           RollingShot{"Down", 20, 1.8}),
                         byName);

// ---------------------------------------------------------------------------
// Level 3's figure stands under the end of the plank: a potato that comes to
// rest on the plank right above it is too far away, one that drops into the
// gap between the plank and the tall post takes it out.

struct RoofCase {
  const char* name;
  // ctest lists the case by its name, not its bytes.
  friend void PrintTo(const RoofCase& c, std::ostream* os) { *os << c.name; }
  const char* shot;
  double blastAbove, blastBelow;  // the blast's height range
  int figuresLeft;
};

class Level3Roof : public LevelPlay, public ::testing::WithParamInterface<RoofCase> {};

TEST_P(Level3Roof, ShieldsTheFigureFromAbove) {
  const RoofCase& c = GetParam();
  start("level3");
  play(c.shot);
  runUntil(12000);
  const auto blasts = events("blast");
  ASSERT_EQ(blasts.size(), 1u);
  EXPECT_GT(blasts[0]["y"].get<double>(), c.blastAbove);
  EXPECT_LT(blasts[0]["y"].get<double>(), c.blastBelow);
  EXPECT_EQ(figuresLeft(), c.figuresLeft);
}

INSTANTIATE_TEST_SUITE_P(Shots, Level3Roof,
                         ::testing::Values(RoofCase{"RestingOnThePlank", "1100 shot -20 2.2\n", 170, 180, 1},
                                           RoofCase{"DroppedIntoTheGap", "1100 shot -45 1.6\n", 230, 242, 0}),
                         byName);

// ---------------------------------------------------------------------------
// Level 4: the boulder at the right edge throws a potato back at 0.6 of the
// speed it struck with, while the floor beside it returns no more than the
// potato's own bounce of 0.2. Measured along the surface's normal at the
// first impact.

struct BounceCase {
  const char* name;
  // ctest lists the case by its name, not its bytes.
  friend void PrintTo(const BounceCase& c, std::ostream* os) { *os << c.name; }
  const char* shot;
  bool onBoulder;  // the normal points away from the boulder's centre, else straight up
  double minRatio, maxRatio;
};

class Level4Bounce : public LevelPlay, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(Level4Bounce, ReturnsItsShareOfTheImpact) {
  const BounceCase& c = GetParam();
  start("level4");
  play(c.shot);
  const auto path = potatoPath(4000);
  const auto hit = firstImpact(path);
  ASSERT_TRUE(hit.has_value());
  const Sample before = path[*hit - 1], after = path[*hit];
  double nx = 0, ny = -1;
  if (c.onBoulder) {
    const double d = std::hypot(after.x - 470, after.y - 255);
    EXPECT_NEAR(d, 55, 6);  // the boulder's radius and the potato's
    nx = (after.x - 470) / d;
    ny = (after.y - 255) / d;
  } else {
    EXPECT_NEAR(after.y, 237, 3);  // on the floor
  }
  const double in = -(before.vx * nx + before.vy * ny), out = after.vx * nx + after.vy * ny;
  ASSERT_GT(in, 300);
  EXPECT_GE(out / in, c.minRatio);
  EXPECT_LE(out / in, c.maxRatio);
}

INSTANTIATE_TEST_SUITE_P(Surfaces, Level4Bounce,
                         ::testing::Values(BounceCase{"Boulder", "1100 shot -60 1.9\n", true, 0.5, 0.7},
                                           BounceCase{"FloorBesideIt", "1100 shot -80 2.3\n", false, 0.1, 0.25}),
                         byName);

// ---------------------------------------------------------------------------
// Level 5: a potato that lands softly on the pen's lid explodes there and the
// lid tumbles away up and to the right, off the stage, opening the pen from
// above; a fast one skims over the lid, which stays on the posts.

struct LidCase {
  const char* name;
  // ctest lists the case by its name, not its bytes.
  friend void PrintTo(const LidCase& c, std::ostream* os) { *os << c.name; }
  const char* shot;
  bool knockedOff;
};

class Level5Lid : public LevelPlay, public ::testing::WithParamInterface<LidCase> {};

TEST_P(Level5Lid, GoesOnlyWhenStruckSoftly) {
  const LidCase& c = GetParam();
  start("level5");
  play(c.shot);
  runUntil(6000);
  const auto blasts = events("blast");
  ASSERT_EQ(blasts.size(), 1u);
  const bool onTheLid =
      std::abs(blasts[0]["x"].get<double>() - 250) < 51.5 && std::abs(blasts[0]["y"].get<double>() - 108.5) < 3;
  EXPECT_EQ(onTheLid, c.knockedOff);
  const auto d = dump();
  const auto* lid = withImage(d, "level5_fence1.png");
  ASSERT_NE(lid, nullptr);
  const auto* crossbar = withImage(d, "level5_fence2.png");
  ASSERT_NE(crossbar, nullptr);
  EXPECT_FALSE((*crossbar)["body"]["sensor"].get<bool>());
  if (c.knockedOff) {
    EXPECT_TRUE((*lid)["body"]["sensor"].get<bool>());
    EXPECT_GT((*lid)["x"].get<double>(), 480);
  } else {
    EXPECT_FALSE((*lid)["body"]["sensor"].get<bool>());
    EXPECT_NEAR((*lid)["x"].get<double>(), 250, 3);
    EXPECT_NEAR((*lid)["y"].get<double>(), 119, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Landings, Level5Lid,
                         ::testing::Values(LidCase{"Soft", "1100 shot -76 1.8\n", true},
                                           LidCase{"Fast", "1100 shot -56 1.6\n", false}),
                         byName);

}  // namespace
