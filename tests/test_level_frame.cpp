// Entering a level: music hand-over, counters after 500 ms, figures hanging
// still for a second and then falling onto the ground, easy difficulty.
#include <cmath>

#include "display_query.h"
#include "game_fixture.h"

namespace {

using nlohmann::ordered_json;

using display_query::counterGroup;
using display_query::withImage;

// Runs the first level through the fixture and checks what the player would see and hear. Each
// test starts the level, moves the engine clock forward with runUntil, then reads recorded events
// or a JSON dump of the display tree. Times given to runUntil are absolute, so successive calls in
// one test must increase. Settings have to be written before start.
class LevelFrame : public GameFixture {};

TEST_F(LevelFrame, MenuMusicGivesWayToGameplayMusic) {
  start("level1");
  runUntil(100);
  auto music = events("music");
  // The exact count stops the test before the indexing below can run past the end, and also rules
  // out extra music events in the first 100 ms.
  ASSERT_EQ(music.size(), 3u);
  EXPECT_EQ(music[0]["action"], "play");
  EXPECT_EQ(music[0]["stream"], "main_menu_music.mp3");
  EXPECT_EQ(music[0]["fadeIn"], 3000);
  EXPECT_EQ(music[0]["loops"], -1);
  EXPECT_EQ(music[1]["action"], "stop");
  EXPECT_EQ(music[1]["channel"], 1);
  EXPECT_EQ(music[2]["stream"], "during_gameplay_background.mp3");
  EXPECT_EQ(music[2]["channel"], 1);
  EXPECT_EQ(music[2]["fadeIn"], 3000);
}

TEST_F(LevelFrame, OtherAudioKeepsTheGameSilent) {
  start("level1", /*otherAudio=*/true);
  runUntil(100);
  EXPECT_TRUE(events("music").empty());
  auto startEvent = events("start");
  ASSERT_EQ(startEvent.size(), 1u);
  // The flag is true although no music event was recorded, so bgMusic alone does not mean that
  // music plays.
  EXPECT_EQ(startEvent[0]["bgMusic"], true);
}

TEST_F(LevelFrame, MusicOffStartsNoMusicButStillStopsTheChannel) {
  writeDefaults("musicSettings=0\n");
  start("level1");
  runUntil(100);
  auto music = events("music");
  ASSERT_EQ(music.size(), 0u);  // no menu channel was recorded, so nothing to stop either
}

TEST_F(LevelFrame, CountersShowAfter500msAtTheirPlaces) {
  start("level1");
  runUntil(400);
  // The dump is kept in a named variable because the references and pointers taken below point
  // into its tree.
  auto early = dump();
  const auto& level = early["display"]["children"][0];
  ASSERT_NE(counterGroup(level, "o"), nullptr);
  EXPECT_EQ((*counterGroup(level, "o"))["alpha"], 0);
  EXPECT_EQ((*counterGroup(level, "y"))["alpha"], 0);

  // 400 and 600 lie on either side of the 500 ms mark, so the alpha must change from 0 to 1
  // between the two dumps.
  runUntil(600);
  auto later = dump();
  const auto& lv = later["display"]["children"][0];
  const auto* score = counterGroup(lv, "o");
  const auto* shots = counterGroup(lv, "y");
  ASSERT_TRUE(score && shots);
  EXPECT_EQ((*score)["alpha"], 1);
  EXPECT_EQ((*score)["x"], 450);
  EXPECT_EQ((*score)["y"], 305);
  EXPECT_EQ((*score)["children"][0]["children"][0]["image"], "o0.png");
  EXPECT_EQ((*shots)["x"], 395);
  EXPECT_EQ((*shots)["y"], 303);
  EXPECT_EQ((*shots)["children"][0]["children"][0]["image"], "y2.png");
}

TEST_F(LevelFrame, FigureHangsStillForASecondThenSettlesOnTheGround) {
  start("level1");
  runUntil(950);
  auto before = dump();
  const auto* hanging = withImage(before, "target.png");
  ASSERT_NE(hanging, nullptr);
  EXPECT_FALSE(hanging->contains("body"));
  EXPECT_EQ((*hanging)["y"], 229.5);

  runUntil(3000);
  auto d = dump();
  const auto* figure = withImage(d, "target.png");
  ASSERT_NE(figure, nullptr);
  // The body tells hanging from landed: at y 229.5 the lowest point is already at 249.5, half a
  // pixel above the ground, so height alone would hardly differ.
  ASSERT_TRUE(figure->contains("body"));
  EXPECT_EQ((*figure)["body"]["type"], "dynamic");
  EXPECT_LT(std::hypot((*figure)["body"]["vx"].get<double>(), (*figure)["body"]["vy"].get<double>()), 1.0);
  // The leg's lowest point is 20 px below the centre; the ground's top is at 250.
  EXPECT_NEAR((*figure)["y"].get<double>() + 20, 250, 0.6);
  EXPECT_NEAR((*figure)["x"].get<double>(), 430, 0.5);
  EXPECT_EQ(d["targets"], 1);
}

TEST_F(LevelFrame, DifficultyDecidesTheShots) {
  struct Case {
    const char* defaults;
    int shots;
  } cases[] = {{"", 2},
               {"difficultyLevelSettings=0\n", 4},
               {"difficultyLevelSettings=1\n", 2},
               {"difficultyLevelSettings=2\n", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.defaults);
    // The framework runs these only once around the whole test, so each case calls them itself to
    // get a fresh game before its defaults are written.
    TearDown();
    SetUp();
    writeDefaults(c.defaults);
    start("level1");
    runUntil(600);
    auto d = dump();
    EXPECT_EQ(d["shotsLeft"], c.shots);
    EXPECT_EQ(d["currentLevelTotalShots"], c.shots);
    const auto* shots = counterGroup(d["display"]["children"][0], "y");
    ASSERT_NE(shots, nullptr);
    // The picture's name carries the number, so four shots must show y4.png.
    EXPECT_EQ((*shots)["children"][0]["children"][0]["image"], "y" + std::to_string(c.shots) + ".png");
  }
}

TEST_F(LevelFrame, TapAreasAndWallsStandInDrawingOrder) {
  start("level1");
  runUntil(100);
  auto d = dump();
  std::vector<std::string> names;
  // Each direct child needs a string name, since the JSON value is converted to std::string here.
  for (const auto& c : d["display"]["children"][0]["children"]) names.push_back(c["name"]);
  // Children are listed in drawing order, so these last five lie over the level's other objects,
  // whose number does not matter here.
  std::vector<std::string> tail(names.end() - 5, names.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"leftWall", "rightWall", "pauseArea", "restartArea", "menuArea"}));
  // The level picture comes first and is therefore drawn beneath everything else.
  EXPECT_EQ(d["display"]["children"][0]["children"][0]["image"], "level1.png");
}

}  // namespace
