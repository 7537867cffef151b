// The pictures the game and the generator share have one size, in
// art/picture_sizes.h: the generated file is that size (its @2x twice it),
// and the game shows it at that size where it stands.
#include <cstdint>
#include <fstream>
#include <string>
#include <utility>

#include "art/picture_sizes.h"
#include "display_query.h"
#include "game_fixture.h"

namespace {

// A PNG's width and height from its header; (0, 0) when it is none.
std::pair<int, int> pngSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char head[24] = {};
  if (!in.read(reinterpret_cast<char*>(head), sizeof head) || head[1] != 'P' || head[2] != 'N' || head[3] != 'G')
    return {0, 0};
  auto word = [&](int at) {
    return static_cast<int>((uint32_t{head[at]} << 24) | (uint32_t{head[at + 1]} << 16) |
                            (uint32_t{head[at + 2]} << 8) | uint32_t{head[at + 3]});
  };
  return {word(16), word(20)};
}

TEST(PictureSizes, EachSharedPictureIsGeneratedAtItsSize) {
  for (const art::Picture& p : art::kShared) {
    SCOPED_TRACE(p.name());
    const std::string base = std::string(GORVANTA_ASSET_DIR) + "/" + p.name();
    EXPECT_EQ(pngSize(base), std::make_pair(p.width, p.height));
    const std::string retina = base.substr(0, base.size() - 4) + "@2x.png";
    EXPECT_EQ(pngSize(retina), std::make_pair(2 * p.width, 2 * p.height));
  }
}

class PicturesShown : public GameFixture {};

TEST_F(PicturesShown, AtTheirSharedSizeOnEachScreen) {
  struct Case {
    const char* scene;
    double at;  // ms after the start
    art::Picture picture;
  };
  // The arrow stands at full power (its whole length) until a drag.
  const Case cases[] = {
      {"mainMenu", 500, art::kMainMenu},
      {"settings", 500, art::kSettings},
      {"levelsChooser", 500, art::kChooserBackdrop},
      {"levelsChooser", 500, art::kLockedCard},
      {"levelsChooser", 500, art::kCardBadge},
      {"level3", 1200, art::kGun},
      {"level3", 1200, art::kArrowPower},
      {"level3", 1200, art::kArrowOutline},
      {"level3", 1200, art::kLevelWord},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + ": " + c.picture.name());
    TearDown();
    SetUp();
    start(c.scene);
    runUntil(c.at);
    const auto d = dump();
    const auto* node = display_query::withImage(d, c.picture.name());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ((*node)["width"].get<double>(), c.picture.width);
    EXPECT_EQ((*node)["height"].get<double>(), c.picture.height);
  }
}

// A fired potato is the potato picture at its size.
TEST_F(PicturesShown, AFiredPotatoIsThePotatoPicture) {
  start("level3");
  play("1200 tap 240 160\n");
  runUntil(1500);  // the gun fires 100 ms after the finger lifts
  const auto d = dump();
  const auto* potato = display_query::withImage(d, art::kPotato.name());
  ASSERT_NE(potato, nullptr);
  EXPECT_EQ((*potato)["width"].get<double>(), art::kPotato.width);
  EXPECT_EQ((*potato)["height"].get<double>(), art::kPotato.height);
}

}  // namespace
