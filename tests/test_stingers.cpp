// A short tune when a level is won or lost, heard only where sound effects
// are on (switched on in the settings, and no other app's audio playing).
#include <string>
#include <vector>

#include "game_fixture.h"

namespace {

class Stingers : public GameFixture {
 protected:
  std::vector<std::string> soundsPlayed() {
    std::vector<std::string> out;
    for (const auto& e : events("sound")) out.push_back(e["file"]);
    return out;
  }
};

TEST_F(Stingers, AWinOrALossPlaysItsTuneWhereSoundEffectsAreOn) {
  const std::string won = "1100 shot -80 2.2\n", lost = "1100 shot -60 0.8\n11000 shot -60 0.8\n";
  struct Case {
    const char* what;
    const char* defaults;
    bool otherAudio;
    std::string script;
    const char* stinger;  // the last sound heard, or "" for none at all
  } cases[] = {
      {"won", "", false, won, "level_won.wav"},
      {"lost", "", false, lost, "level_lost.wav"},
      {"won, sound effects off", "soundSettings=0\n", false, won, ""},
      {"lost, another app's audio playing", "", true, lost, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    writeDefaults(c.defaults);
    start("level1", c.otherAudio);
    play(c.script);
    runUntil(24000);
    ASSERT_EQ(events("outcome").size(), 1u);
    const auto sounds = soundsPlayed();
    EXPECT_EQ(sounds.empty() ? "" : sounds.back(), std::string(c.stinger));
    int stingers = 0;
    for (const auto& f : sounds) stingers += f == "level_won.wav" || f == "level_lost.wav";
    EXPECT_EQ(stingers, *c.stinger ? 1 : 0);
  }
}

}  // namespace
