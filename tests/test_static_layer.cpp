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
  } cases[] = {
      // Paused with the potato in flight, resumed half a second later.
      {1, "1500 tap 37 310\n2000 tap 190 225\n"},
      // Fences knocked away, boxes pushed, a figure swept into the pit.
      {8, ""},
      // Wheels turning all along, a jack going up and down, a lever swung.
      {13, ""},
      // Blasts over the wheels, crates tumbling, the trail over the smoke.
      {40, ""},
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
    int frames = 0, differing = 0;
    while (session().frame()) {
      cached->draw(eng().stage());
      direct->draw(eng().stage());
      ++frames;
      if (cached->pixels() != direct->pixels() && differing++ == 0) ADD_FAILURE() << "first at frame " << frames;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(frames, 600);
    EXPECT_EQ(events("outcome").size(), 1u);
  }
}

}  // namespace
