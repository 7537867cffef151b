// The strips beside a spinning wheel turn sensor and solid again while
// bodies rest against them. An earlier layout of the wheel level, kept as a
// fixture, once brought a contact without points into the solver two shots
// in (the physics library stopped the game); every body touching a strip
// whose kind changes must keep its stale contacts out of the solver.
#include <gtest/gtest.h>

#include <fstream>

#include "level_fixture.h"

namespace {

class SensorPair : public LevelFixture {};

TEST_F(SensorPair, StripsThatChangeUnderRestingBodiesKeepTheGameRunning) {
  enterChanged(29, [](nlohmann::json& level) {
    std::ifstream in(std::string(GORVANTA_SOURCE_DIR) + "/tests/fixtures/sensor_wheel_level.json");
    level = nlohmann::json::parse(in);
  });
  const double t = eng().now();
  play(std::to_string(t + 1100) + " shot -135 2.6\n" + std::to_string(t + 10100) + " shot -200 2.2\n");
  runUntil(t + 22000);
  EXPECT_EQ(events("fire").size(), 2u);
  EXPECT_GE(eng().now(), t + 22000);
}

}  // namespace
