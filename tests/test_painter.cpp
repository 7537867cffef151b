// Shapes the software painter draws its own way. A turned picture is drawn
// from a copy turned once to the nearest degree and kept: it must land
// where its transform puts it, turned the right way and at its size, as the
// same picture sampled through its transform pixel by pixel does (that is
// how one that is also sheared is drawn). A circle is stamped from a disc
// made for its size, or filled as a polygon when it is large.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/internal/renderer.h"
#include "engine_fixture.h"

namespace {

class Painter : public EngineFixture {};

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

TEST_F(Painter, TurnedPicturesLandWhereTheirTransformPutsThem) {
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

// The colour of the output's pixel at (x, y), as 0xRRGGBB.
uint32_t pixel(const std::string& pixels, int width, int x, int y) {
  uint32_t argb = 0;
  std::memcpy(&argb, pixels.data() + (static_cast<size_t>(y) * width + x) * 4, 4);
  return argb & 0xffffffu;
}

TEST_F(Painter, CirclesAreFilledRoundAtEverySize) {
  for (double radius : {3.0, 40.5, 150.0}) {
    SCOPED_TRACE("radius " + std::to_string(radius));
    auto stage = engine::Group::create();
    const double cx = 240.25, cy = 160.5;
    auto circle = engine::Circle::create(cx, cy, radius);
    circle->fill = engine::Color{1, 0, 0, 1};
    stage->insert(circle);
    auto renderer = engine::Renderer::offscreen(1);
    renderer->draw(stage);
    const std::string p = renderer->pixels();
    auto at = [&](double dx, double dy) {
      return pixel(p, 480, static_cast<int>(std::floor(cx + dx)), static_cast<int>(std::floor(cy + dy)));
    };
    const double in = radius - 1.5, out = radius + 1.5, diagonal = radius / std::sqrt(2.0);
    for (auto [dx, dy] : {std::pair{0.0, 0.0}, {in, 0.0}, {-in, 0.0}, {0.0, in}, {0.0, -in}})
      EXPECT_EQ(at(dx, dy), 0xff0000u) << dx << ", " << dy;
    for (auto [dx, dy] : {std::pair{out, 0.0}, {-out, 0.0}, {0.0, out}, {0.0, -out}})
      EXPECT_EQ(at(dx, dy), 0u) << dx << ", " << dy;
    // Round, not square: the corners of its box stay empty.
    if (radius > 10) {
      EXPECT_EQ(at(diagonal + 2, diagonal + 2), 0u);
      EXPECT_EQ(at(diagonal - 2, -diagonal + 2), 0xff0000u);
    }
  }
}

}  // namespace
