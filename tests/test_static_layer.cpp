// The renderer's cached layer of what does not move, and its drawing of
// only what changed since the frame before, change how a frame is drawn,
// never what it shows: every frame of a level played through, with a
// pause, the blast, the outcome and the way into the next level, comes out
// the same pixel for pixel as the same frame drawn all over object by
// object.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/internal/renderer.h"
#include "game_fixture.h"
#include "merged_script.h"

namespace {

std::string storedSolution(int level) {
  std::ifstream in(std::string(GORVANTA_SOURCE_DIR) + "/levels/solutions/level" + std::to_string(level) + ".txt");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class StaticLayer : public GameFixture {};

TEST_F(StaticLayer, EveryFrameLooksAsIfDrawnObjectByObject) {
  struct Case {
    int level;
    std::string extra;  // played on top of the stored winning shots
    bool rests;         // some frames are just like the one before
  } cases[] = {
      // Paused with the potato in flight, resumed half a second later.
      {1, "1500 tap 37 310\n2000 tap 190 225\n", true},
      // Fences knocked away, boxes pushed, a figure swept into the pit.
      {8, "", true},
      // Wheels turning all along, a jack going up and down, a lever swung.
      {13, "", false},
      // Blasts over the wheels, crates tumbling, the trail over the smoke.
      {40, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    TearDown();
    SetUp();
    start("level" + std::to_string(c.level));
    const std::string script = storedSolution(c.level);
    ASSERT_FALSE(script.empty());
    session().queue(mergedScript(script, c.extra));
    auto cached = engine::Renderer::offscreen(1);
    auto direct = engine::Renderer::offscreen(1);
    direct->setStaticLayer(false);
    int frames = 0, differing = 0, still = 0;
    std::string before;
    int64_t unchanged = 0;
    while (session().frame()) {
      cached->draw(eng().stage());
      direct->draw(eng().stage());
      ++frames;
      const std::string now = direct->pixels();
      if (cached->pixels() != now && differing++ == 0) ADD_FAILURE() << "first at frame " << frames;
      // A frame found just like the one before is not drawn at all through
      // a graphics card: it must really look the same.
      if (cached->stats().unchanged > unchanged) {
        ++still;
        if (now != before) ADD_FAILURE() << "frame " << frames << " is taken for the one before, but differs";
      }
      unchanged = cached->stats().unchanged;
      before = now;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(still > 0, c.rests) << still << " of " << frames << " frames unchanged";
    EXPECT_GT(frames, 600);
    EXPECT_EQ(events("outcome").size(), 1u);
  }
}

}  // namespace
