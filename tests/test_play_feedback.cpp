// What the player is shown while playing, driven as a player drives it:
// the level number, why a level was lost, the gun reloading, the last
// shot's reading, the first-shot hint, the mute key and the game's stars.
#include <fstream>
#include <string>
#include <vector>

#include "display_query.h"
#include "game_fixture.h"
#include "levels/reader/catalogue.h"

namespace {

using display_query::named;
using display_query::withImage;
using nlohmann::ordered_json;

// The picture names of a text line's glyphs, in order.
std::string glyphsOf(const ordered_json& line) {
  std::string out;
  for (const auto& g : line["children"]) out += g["image"].get<std::string>() + " ";
  return out;
}

class PlayFeedback : public GameFixture {
 protected:
  std::string glyphs(const std::string& tag) {
    const auto d = dump();
    const auto* line = named(d, tag);
    return line ? glyphsOf(*line) : "(none)";
  }
  const ordered_json arrow() {
    const auto d = dump();
    return *named(d, "arrowOutline");
  }
  // Two shots into the ground short of the figure lose level 1.
  static constexpr const char* kTwoMisses = "1100 shot -60 0.8\n11000 shot -60 0.8\n";
};

TEST_F(PlayFeedback, TheLevelNumberStandsAtTheTopOfEveryLevel) {
  for (int level : {1, 28, 40}) {
    SCOPED_TRACE(level);
    TearDown();
    SetUp();
    start("level" + std::to_string(level));
    runUntil(100);
    std::string expected;
    for (char c : std::to_string(level)) expected += std::string("txt") + c + ".png ";
    EXPECT_EQ(glyphs("levelNumberText"), expected);
    EXPECT_TRUE(withImage(dump(), "hud_level.png"));
  }
}

TEST_F(PlayFeedback, TheLostOverlaySaysWhy) {
  struct Case {
    const char* level;
    const char* script;
    double until;
    const char* reason;
    const char* image;
  } cases[] = {
      {"level1", kTwoMisses, 24000, "shots", "lost_out_of_shots.png"},
      {"level28", "", 63000, "time", "lost_out_of_time.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    TearDown();
    SetUp();
    start(c.level);
    play(c.script);
    runUntil(c.until);
    const auto outcomes = events("outcome");
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0]["result"], "lost");
    EXPECT_EQ(outcomes[0]["reason"], c.reason);
    EXPECT_TRUE(withImage(dump(), c.image));
  }
}

// A tap while the shot is still under way shows the arrow faded; it comes
// back whole when the gun is free, and the next tap fires.
TEST_F(PlayFeedback, TheArrowShowsTheGunReloadingAndReadyAgain) {
  start("level1");
  play("1100 shot -60 0.8\n1600 tap 240 100\n");
  runUntil(1650);
  EXPECT_EQ(events("fire").size(), 1u);
  EXPECT_TRUE(arrow()["visible"].get<bool>());
  EXPECT_LT(arrow()["alpha"].get<double>(), 0.5);
  // Ready again once the blast's smoke has cleared.
  for (double t = 1700; dump()["holdFiring"] == true && t < 12000; t += 100) runUntil(t);
  ASSERT_EQ(dump()["holdFiring"], false);
  EXPECT_TRUE(arrow()["visible"].get<bool>());
  EXPECT_EQ(arrow()["alpha"].get<double>(), 1.0);
  const double ready = session().engine().runTime();
  play(std::to_string(ready + 50) + " tap 240 100\n");
  runUntil(ready + 300);
  EXPECT_EQ(events("fire").size(), 2u);
}

TEST_F(PlayFeedback, TheTrailShowsItsShotsAngleAndPower) {
  struct Case {
    const char* level;
    const char* shot;
    const char* reading;  // elevation above the gun's side, power in percent
  } cases[] = {
      {"level1", "1100 shot -60 0.8\n",
       "txt6.png txt0.png txt_dot.png txt0.png txt_degree.png txt_space.png txt2.png "
       "txt7.png txt_percent.png "},
      {"level16", "1100 shot -150 1.5\n",
       "txt3.png txt0.png txt_dot.png txt0.png txt_degree.png txt_space.png "
       "txt5.png txt0.png txt_percent.png "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    TearDown();
    SetUp();
    start(c.level);
    play(c.shot);
    runUntil(1500);
    EXPECT_TRUE(dump()["shotReading"].is_null()) << "no reading before the shot has landed";
    runUntil(10000);
    EXPECT_EQ(glyphs("shotReading"), c.reading);
  }
}

TEST_F(PlayFeedback, TheFirstShotHintShowsUntilTheFirstShotAndNeverAgain) {
  start("level2");
  runUntil(500);
  EXPECT_FALSE(named(dump(), "firstShotHint")) << "level 1 only";
  session_.reset();
  start("level1");
  runUntil(1000);
  const auto d = dump();
  const auto* hint = named(d, "firstShotHint");
  ASSERT_TRUE(hint);
  const double x = (*hint)["x"];
  runUntil(1300);
  EXPECT_NE(named(dump(), "firstShotHint")->at("x").get<double>(), x) << "it drags";
  play("1400 shot -80 2.2\n");
  runUntil(2500);
  ASSERT_EQ(events("fire").size(), 1u);
  EXPECT_FALSE(named(dump(), "firstShotHint"));
  // A later visit, in a later run, goes without it.
  session_.reset();
  start("level1");
  runUntil(1000);
  EXPECT_FALSE(named(dump(), "firstShotHint"));
}

// The fingertip is drawn in the level's own group over the level's number
// and beneath the boundary walls and the tap areas along the bottom.
TEST_F(PlayFeedback, TheFirstShotHintStandsBetweenTheLevelNumberAndTheTapAreas) {
  start("level1");
  runUntil(1000);
  const auto d = dump();
  const ordered_json* level = nullptr;
  for (const auto& scene : d["display"]["children"])
    for (const auto& c : scene.value("children", ordered_json::array()))
      if (c.value("name", "") == "firstShotHint") level = &scene;
  ASSERT_TRUE(level) << "the hint is a child of the level's group";
  std::vector<std::string> order;
  for (const auto& c : (*level)["children"]) {
    const std::string tag = c.value("name", "");
    if (tag == "levelNumber" || tag == "firstShotHint" || tag == "leftWall" || tag == "rightWall" ||
        tag == "pauseArea" || tag == "restartArea" || tag == "menuArea")
      order.push_back(tag);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"levelNumber", "firstShotHint", "leftWall", "rightWall", "pauseArea",
                                             "restartArea", "menuArea"}));
}

TEST_F(PlayFeedback, SMutesAndUnmutesAndTheGameRemembers) {
  start();
  play("300 key S\n");
  runUntil(400);
  ASSERT_EQ(events("mute").size(), 1u);
  EXPECT_EQ(events("mute")[0]["on"], true);
  EXPECT_NE(readDefaults().find("muteSettings=1"), std::string::npos);
  session_.reset();
  start("level1");
  ASSERT_EQ(events("mute").size(), 1u) << "starts muted";
  EXPECT_EQ(events("mute")[0]["on"], true);
  play("1200 key S\n");
  runUntil(1300);
  EXPECT_EQ(events("mute").back()["on"], false);
  EXPECT_FALSE(dump()["gamePaused"]) << "S is no overlay key";
  EXPECT_NE(readDefaults().find("muteSettings=0"), std::string::npos);
}

// The last win shows what the whole game earned, this win included.
TEST_F(PlayFeedback, TheLastOverlayShowsTheStarsOfTheWholeGame) {
  std::ofstream(dir_ / "data" / "results") << "level1Stars=3\nlevel1Score=12000\nlevel2Stars=1\nlevel2Score=900\n";
  const std::string last = "level" + std::to_string(levels::levelCount());
  std::ifstream in(std::string(GORVANTA_SOURCE_DIR) + "/levels/solutions/" + last + ".txt");
  std::string script((std::istreambuf_iterator<char>(in)), {});
  ASSERT_FALSE(script.empty()) << "the last level has a stored solution";
  start(last);
  play(script);
  const auto outcomes = events("outcome");
  ASSERT_EQ(outcomes.size(), 1u);
  ASSERT_EQ(outcomes[0]["result"], "allLevelsDone");
  const int stars = outcomes[0]["stars"];
  std::string expected;
  for (char c : std::to_string(4 + stars) + "/" + std::to_string(3 * levels::levelCount()))
    expected += c == '/' ? std::string("txt_slash.png ") : std::string("txt") + c + ".png ";
  EXPECT_EQ(glyphs("starTotalText"), expected);
  EXPECT_TRUE(withImage(dump(), "stars_earned.png"));
}

}  // namespace
