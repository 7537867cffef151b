// A level played from a file, outside the catalogue: it reaches the level
// scene with a row numbered past the catalogue's levels, under a scene name
// of its own. It records no progress, stars or score, and going on from its
// outcome plays it again from the same data. The world is the outcome
// tests' one: a potato fired straight up rests at x 240 and its blast takes
// a figure hanging beside that point.
#include <cmath>
#include <string>

#include "world_fixture.h"

namespace {

using namespace world;

constexpr double kRestY = 244.8;

std::string at(double ms, const std::string& command) { return std::to_string(ms) + " " + command + "\n"; }
double later(double t, double ms) { return std::ceil((t + ms) / 50) * 50; }

World fileWorld(int rowLevel, int shots, bool winnable) {
  World w;
  w.shots(shots);
  w.row.level = rowLevel;
  w.add(rect("ground", -300, 250, 1080, 50, staticBody(50)));
  w.add(figure(winnable ? 225 : 420, winnable ? kRestY : 150));
  return w;
}

class FileLevel : public WorldFixture {
 protected:
  void fresh() {
    TearDown();
    SetUp();
  }
  // Enters the world as the scene of that name, with progress stored; the
  // file itself says level 1, as every file the reader takes says a level
  // of the catalogue.
  void enterAs(const std::string& scene, const World& w) {
    writeDefaults("lastLevel=7\n");
    startGame("");
    auto row = w.row;
    json doc = w.document();
    doc["level"] = 1;
    auto data = levels::parseLevel(doc, "file.json");
    eng().scenes().add(scene, [&eng = eng(), row, data] { return levels::makeLevelScene(eng, row, data); });
    eng().scenes().gotoScene(scene);
    runUntil(0);
  }
  std::string lastScene() { return events("scene").back()["name"]; }
};

TEST_F(FileLevel, AWinOutsideTheCatalogueSavesNothingAndNextPlaysTheSameLevel) {
  struct Case {
    int rowLevel;
    const char* scene;
    bool saves;
    const char* next;
    int dumpedLevel;  // the dump's currentLevel under the won overlay
  } cases[] = {
      {41, "playFile", false, "playFile", 41},
      {0, "playFile", false, "playFile", 0},
      {7, "level7", true, "level8", 8},  // the same world as a level of the catalogue
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rowLevel);
    fresh();
    enterAs(c.scene, fileWorld(c.rowLevel, 3, true));
    if (c.saves) add(fileWorld(c.rowLevel + 1, 3, true));
    play("1100 shot -90 0.6\n");
    json won = untilOutcome(8000);
    EXPECT_EQ(won["result"], "won");
    EXPECT_EQ(won["level"], c.rowLevel);
    auto d = dump();
    EXPECT_EQ(d["outcomeShown"], "won");
    EXPECT_EQ(d["currentLevel"], c.dumpedLevel);
    EXPECT_NE(withImage(d, "level_completed_iphone.png"), nullptr);
    EXPECT_EQ(events("save").empty(), !c.saves);
    EXPECT_EQ(readDefaults() == "lastLevel=7\n", !c.saves);

    const double tap = later(won["t"], 500);
    play(at(tap, "tap 195 225"));  // NEXT
    runUntil(tap + 1500);
    EXPECT_EQ(lastScene(), c.next);
    auto again = dump();
    EXPECT_EQ(again["outcomeShown"], "none");
    EXPECT_EQ(again["targets"], 1);
    EXPECT_EQ(again["shotsLeft"], 3);
    EXPECT_EQ(again["gameScore"], 0);
  }
}

// Trying again after a loss, and restarting from the restart overlay, play
// the level from the file again, not a level of the catalogue by its number.
TEST_F(FileLevel, TryAgainAndRestartPlayTheSameLevelAgain) {
  struct Case {
    const char* how;
    bool lose;
    const char* taps;  // after 1100 ms
  } cases[] = {
      {"try again", true, "tap 192 224"},
      {"restart", false, "tap 130 310\n3000 tap 235 210"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    fresh();
    enterAs("playFile", fileWorld(41, 1, false));
    double t = 1100;
    if (c.lose) {
      play("1100 shot -90 0.6\n");
      json lost = untilOutcome(8000);
      EXPECT_EQ(lost["result"], "lost");
      EXPECT_EQ(lost["level"], 41);
      EXPECT_EQ(dump()["currentLevel"], 41);
      t = later(lost["t"], 500);
    } else {
      t = 2500;
    }
    play(at(t, c.taps));
    runUntil(t + 3000);
    auto entered = events("scene");
    ASSERT_GE(entered.size(), 2u);
    EXPECT_EQ(entered[entered.size() - 2]["name"], "blank");
    EXPECT_EQ(entered.back()["name"], "playFile");
    auto again = dump();
    EXPECT_EQ(again["currentLevel"], 41);
    EXPECT_EQ(again["shotsLeft"], 1);
    EXPECT_EQ(again["outcomeShown"], "none");
    EXPECT_TRUE(events("save").empty());
  }
}

}  // namespace
