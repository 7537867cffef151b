// The button bar and the counter panel are painted into every level's
// background; nothing a level places on the stage may lie over the three
// buttons or the panel's two labels while the level stands at rest. Each
// level is screenshotted at rest and compared, inside those rectangles,
// with its bare background picture.
#include <SDL_image.h>

#include <memory>
#include <string>
#include <vector>

#include "level_fixture.h"

namespace {

struct Box {
  const char* what;
  int x, y, w, h;
};

// The buttons as the bar paints them (inside their tap areas), and the
// captions above the counters: each is centred 16 (SHOTS) or 14 (SCORE)
// left of where its digits end, about 26 wide and 7 high about y 288.
std::vector<Box> guardedBoxes(const levels::CatalogueRow& row) {
  const int shotsRight = static_cast<int>(row.shotsCounter.x) - 10;
  const int scoreLast = static_cast<int>(row.score.x) - 10;
  return {{"PAUSE", 2, 297, 71, 26},
          {"RESTART", 90, 297, 81, 26},
          {"MENU", 186, 297, 101, 26},
          {"SHOTS label", shotsRight - 16 - 14, 284, 28, 8},
          {"SCORE label", scoreLast - 14 - 14, 284, 28, 8}};
}

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr loadRgba(const std::string& file) {
  SDL_Surface* raw = IMG_Load(file.c_str());
  if (!raw) return {nullptr, SDL_FreeSurface};
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  return {rgba, SDL_FreeSurface};
}

// The share of a box's pixels that differ plainly between the two pictures.
double coveredShare(const SDL_Surface& shot, const SDL_Surface& bare, const Box& b) {
  int differ = 0, all = 0;
  for (int y = b.y; y < b.y + b.h; ++y) {
    for (int x = b.x; x < b.x + b.w; ++x) {
      if (x < 0 || y < 0 || x >= shot.w || y >= shot.h) continue;
      const auto* p = static_cast<const Uint8*>(shot.pixels) + y * shot.pitch + x * 4;
      const auto* q = static_cast<const Uint8*>(bare.pixels) + y * bare.pitch + x * 4;
      int worst = 0;
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(p[c] - q[c]));
      differ += worst > 24;
      ++all;
    }
  }
  return all ? static_cast<double>(differ) / all : 0;
}

class HudClearance : public LevelFixture {};

TEST_F(HudClearance, NoLevelCoversTheButtonsOrTheCounterLabelsAtRest) {
  for (int level = 1; level <= levels::levelCount(); ++level) {
    const levels::CatalogueRow& row = levels::catalogueRow(level);
    SCOPED_TRACE("level " + std::to_string(row.level));
    start("level" + std::to_string(row.level));
    const std::string shotFile = path("rest.png");
    play("3000 screenshot " + shotFile + "\n");
    SurfacePtr shot = loadRgba(shotFile);
    SurfacePtr bare = loadRgba(std::string(GORVANTA_ASSET_DIR) + "/level" + std::to_string(row.level) + ".png");
    ASSERT_TRUE(shot && bare);
    ASSERT_EQ(shot->w, bare->w);
    for (const Box& b : guardedBoxes(row))
      EXPECT_LT(coveredShare(*shot, *bare, b), 0.02) << b.what << " is covered by something of the level";
  }
}

}  // namespace
