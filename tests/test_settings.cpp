// The settings screen, played through taps on the virtual clock: what it
// shows, what each tap stores and saves, the music it starts and stops, and
// the difficulty a level then applies.
#include <algorithm>
#include <set>
#include <sstream>
#include <string>

#include "game_fixture.h"

namespace {
using Json = nlohmann::ordered_json;

// Where the switches' images stand (their centres) and the middle of each
// tap area.
constexpr double kImageX[] = {315, 315, 315};
constexpr double kImageY[] = {95, 163, 230};
enum Switch { kMusic, kSound, kDifficulty };

struct Point {
  double x, y;
};
constexpr Point kMusicOn{342, 95}, kMusicOff{280, 95};
constexpr Point kSoundOn{352, 163}, kSoundOff{292, 163};
constexpr Point kNormal{345, 227}, kEasy{287, 227};
constexpr Point kBack{407, 305};
constexpr Point kMenuSettings{405, 307}, kMenuPlay{349, 191};
constexpr Point kChooserCard1{254, 161};

void collectImages(const Json& node, std::vector<Json>& out) {
  if (node.contains("image")) out.push_back(node);
  for (const auto& c : node.value("children", Json::array())) collectImages(c, out);
}

std::string tap(double t, Point p) {
  std::ostringstream s;
  s << t << " tap " << p.x << " " << p.y << "\n";
  return s.str();
}

std::set<std::string> lines(const std::string& text) {
  std::set<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.insert(l);
  return out;
}

class SettingsTest : public GameFixture {
 protected:
  // A fresh game with the given "defaults" file (none when empty),
  // entered straight into the settings screen.
  void open(const std::string& defaults) {
    if (session_) {
      TearDown();
      SetUp();
    }
    if (!defaults.empty()) writeDefaults(defaults);
    start("settings");
  }
  // The file name of the switch's image shown with alpha 1; fails unless
  // exactly one of its two images shows and the other has alpha 0.
  std::string shown(Switch s) {
    std::vector<Json> images;
    collectImages(dump()["display"], images);
    std::string visible;
    int atPlace = 0;
    for (const Json& i : images) {
      if (i["x"] != kImageX[s] || i["y"] != kImageY[s]) continue;
      ++atPlace;
      if (i["alpha"] == 1.0) {
        EXPECT_TRUE(visible.empty()) << "two images show for switch " << s;
        visible = i["image"];
      } else {
        EXPECT_EQ(i["alpha"], 0.0);
      }
    }
    EXPECT_EQ(atPlace, 2) << "switch " << s;
    return visible;
  }
  std::vector<std::string> shownAll() { return {shown(kMusic), shown(kSound), shown(kDifficulty)}; }
  std::vector<nlohmann::json> musicEvents() { return events("music"); }
};

constexpr const char* kOn = "level-settings-ON.png";
constexpr const char* kOff = "level-settings-OFF.png";
constexpr const char* kNormalImage = "level-settings-Normal.png";
constexpr const char* kEasyImage = "level-settings-Easy.png";

TEST_F(SettingsTest, ShowsTheStoredSettingsWithOnlyOneCountingAsOn) {
  struct Case {
    const char* defaults;
    std::vector<std::string> shows;
  };
  const Case cases[] = {
      {"", {kOn, kOn, kNormalImage}},
      {"musicSettings=0\nsoundSettings=0\ndifficultyLevelSettings=0\n", {kOff, kOff, kEasyImage}},
      {"musicSettings=1\nsoundSettings=0\ndifficultyLevelSettings=1\n", {kOn, kOff, kNormalImage}},
      {"musicSettings=yes\nsoundSettings=2\ndifficultyLevelSettings=2\n", {kOff, kOff, kEasyImage}},
      {"difficultyLevelSettings=1.0\n", {kOn, kOn, kNormalImage}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.defaults);
    open(c.defaults);
    runUntil(100);
    EXPECT_EQ(shownAll(), c.shows);
    EXPECT_TRUE(events("save").empty()) << "entering saves nothing";
  }
}

TEST_F(SettingsTest, EachTapShowsItsSideStoresItAndRewritesTheWholeFile) {
  struct Case {
    Point at;
    Switch which;
    const char* line;
    const char* shows;
  };
  const Case cases[] = {
      {kMusicOn, kMusic, "musicSettings=1", kOn},
      {kMusicOff, kMusic, "musicSettings=0", kOff},
      {kSoundOn, kSound, "soundSettings=1", kOn},
      {kSoundOff, kSound, "soundSettings=0", kOff},
      {kNormal, kDifficulty, "difficultyLevelSettings=1", kNormalImage},
      {kEasy, kDifficulty, "difficultyLevelSettings=0", kEasyImage},
  };
  const std::string keys[] = {"musicSettings", "soundSettings", "difficultyLevelSettings"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Start from the other side of the tapped switch; the other two
    // switches are read with their default and saved with it.
    const bool tapsOne = std::string(c.line).back() == '1';
    open(keys[c.which] + "=" + (tapsOne ? "0" : "1") + "\nlastLevel=12\n");
    play(tap(500, c.at));
    runUntil(600);
    EXPECT_EQ(shown(c.which), c.shows);
    std::set<std::string> want = {"lastLevel=12", "musicSettings=1", "soundSettings=1", "difficultyLevelSettings=1"};
    want.erase(keys[c.which] + "=1");
    want.insert(c.line);
    EXPECT_EQ(lines(readDefaults()), want);
    ASSERT_EQ(events("save").size(), 1u);

    // The side already shown is stored and saved again.
    std::filesystem::remove(dir_ / "data" / "defaults");
    play(tap(1000, c.at));
    runUntil(1100);
    EXPECT_EQ(shown(c.which), c.shows);
    EXPECT_EQ(lines(readDefaults()), want);
    EXPECT_EQ(events("save").size(), 2u);
  }
}

TEST_F(SettingsTest, MusicOffStopsTheMenuMusicAndOnStartsItAgain) {
  start();  // the main menu starts its music
  play(tap(500, kMenuSettings));
  runUntil(1200);
  ASSERT_EQ(session().engine().scenes().current(), "settings");
  ASSERT_EQ(musicEvents().size(), 1u);

  play(tap(1500, kMusicOff));
  runUntil(1550);
  auto music = musicEvents();
  ASSERT_EQ(music.size(), 2u);
  EXPECT_EQ(music[1]["action"], "stop");
  EXPECT_EQ(music[1]["channel"], 1);
  EXPECT_NEAR(music[1]["t"].get<double>(), 1500, 17) << "at once";

  play(tap(2000, kMusicOn));
  runUntil(2050);
  music = musicEvents();
  ASSERT_EQ(music.size(), 3u);
  EXPECT_EQ(music[2]["action"], "play");
  EXPECT_EQ(music[2]["stream"], "main_menu_music.mp3");
  EXPECT_EQ(music[2]["channel"], 1);
  EXPECT_EQ(music[2]["loops"], -1);
  EXPECT_EQ(music[2]["fadeIn"], 3000.0);
  EXPECT_NEAR(music[2]["t"].get<double>(), 2000, 17);

  // ON once more asks again for the menu music; OFF stops it again.
  play(tap(2500, kMusicOn) + tap(3000, kMusicOff));
  runUntil(3050);
  music = musicEvents();
  ASSERT_EQ(music.size(), 5u);
  EXPECT_EQ(music[3]["action"], "play");
  EXPECT_EQ(music[4]["action"], "stop");
}

TEST_F(SettingsTest, WithOtherAudioPlayingMusicOnStaysSilent) {
  start("settings", /*otherAudio=*/true);
  play(tap(500, kMusicOff) + tap(1000, kMusicOn));
  runUntil(1200);
  EXPECT_TRUE(musicEvents().empty());
  EXPECT_EQ(shown(kMusic), kOn);
  EXPECT_EQ(lines(readDefaults()).count("musicSettings=1"), 1u);
}

TEST_F(SettingsTest, BackLeadsToTheMainMenu) {
  open("");
  play(tap(500, kBack));
  runUntil(600);
  auto scenes = events("scene");
  EXPECT_EQ(scenes.back()["name"], "mainMenu");
  EXPECT_EQ(scenes.back()["effect"], "crossFade");
}

TEST_F(SettingsTest, OnlyADifficultyOfZeroGivesTheNextLevelTwoMoreShots) {
  struct Case {
    const char* what;
    const char* defaults;
    const Point* tapped;  // null: nothing tapped
    const char* shows;
    int shots;  // level 1 has 2
  };
  const Case cases[] = {
      {"Easy tapped", "", &kEasy, kEasyImage, 4},
      {"Normal tapped", "difficultyLevelSettings=0\n", &kNormal, kNormalImage, 2},
      {"stored 2: shown as Easy, played as Normal", "difficultyLevelSettings=2\n", nullptr, kEasyImage, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open(c.defaults);
    if (c.tapped) play(tap(500, *c.tapped));
    runUntil(600);
    EXPECT_EQ(shown(kDifficulty), c.shows);
    // Back to the menu, play, and the first card of the chooser.
    play(tap(1000, kBack) + tap(2000, kMenuPlay) + tap(3000, kChooserCard1));
    runUntil(5000);
    Json d = dump();
    ASSERT_EQ(d["scene"], "level1");
    EXPECT_EQ(d["currentLevelTotalShots"], c.shots);
    EXPECT_EQ(d["shotsLeft"], c.shots);
  }
}

}  // namespace
