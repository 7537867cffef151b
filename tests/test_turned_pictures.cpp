// A turned picture is drawn from a copy turned once to the nearest degree
// and kept: it must land where its transform puts it, turned the right way
// and at its size, as the same picture sampled through its transform pixel
// by pixel does (that is how one that is also sheared is drawn).
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/renderer.h"
#include "engine_fixture.h"

namespace {

class TurnedPictures : public EngineFixture {};

// The mean difference per channel over the whole output, and how many
// pixels differ by more than a quarter of the range in any channel.
struct Difference {
  double mean = 0;
  int far = 0;
};

Difference compare(const std::string& a, const std::string& b) {
  Difference d;
  for (size_t i = 0; i + 3 < a.size(); i += 4) {
    int worst = 0;
    for (size_t c = 0; c < 3; ++c) {
      const int delta = std::abs(static_cast<uint8_t>(a[i + c]) - static_cast<uint8_t>(b[i + c]));
      d.mean += delta;
      worst = std::max(worst, delta);
    }
    if (worst > 64) ++d.far;
  }
  d.mean /= static_cast<double>(a.size() / 4 * 3);
  return d;
}

// The aiming arrow's outline, unlike itself turned half a turn or mirrored.
std::string drawn(double degrees, double scale, double shear) {
  auto stage = engine::Group::create();
  auto holder = engine::Group::create();
  holder->setPosition(240, 160);
  holder->setScale(1, 1 + shear);
  auto arrow = engine::Image::createNatural("arrow-outline.png");
  arrow->setRotation(degrees);
  arrow->setScale(scale, scale);
  holder->insert(arrow);
  stage->insert(holder);
  auto renderer = engine::Renderer::offscreen(1);
  renderer->draw(stage);
  return renderer->pixels();
}

TEST_F(TurnedPictures, LandWhereTheirTransformPutsThem) {
  struct Case {
    double degrees, scale;
  } cases[] = {{30, 1}, {90, 1}, {-35, 1.5}, {217, 0.6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.degrees) + " degrees at " + std::to_string(c.scale));
    const std::string kept = drawn(c.degrees, c.scale, 0);
    // Sheared by a ten-thousandth, it is sampled pixel by pixel.
    const Difference same = compare(kept, drawn(c.degrees, c.scale, 1e-4));
    EXPECT_LT(same.mean, 0.5);
    EXPECT_LT(same.far, 40);
    // Turned the other way, or half a turn further, it is plainly another picture.
    for (double other : {-c.degrees, c.degrees + 180}) {
      const Difference unlike = compare(kept, drawn(other, c.scale, 1e-4));
      EXPECT_GT(unlike.far, 10 * std::max(1, same.far));
    }
  }
}

}  // namespace
