// Two kinematic wheels, one above the other, turning in opposite senses so
// that their facing rims run the same way: whatever falls into the gap
// between them is thrown out sideways. They turn from the build on, for as
// long as the physics world runs.
//
//   {"kind": "wheelPair", "upper": "upperWheel", "lower": "lowerWheel",
//    "speed": 2500, "throws": "left"}
#include "engine/physics.h"
#include "levels/machinery/machine_args.h"
#include "levels/machinery/registry.h"

namespace levels {

namespace {
class WheelPair : public rules::Machine {
 public:
  WheelPair(rules::LevelContext& level, const std::string& upper, const std::string& lower, double upperSpeed) {
    spin(level.object(upper), upperSpeed);
    spin(level.object(lower), -upperSpeed);
  }

 private:
  static void spin(engine::DisplayObject* wheel, double degreesPerSecond) {
    if (wheel && wheel->body()) wheel->body()->setAngularVelocityDegrees(degreesPerSecond);
  }
};
}  // namespace

MachineBuilder readWheelPair(const MachineArgs& args) {
  std::string upper = args.object("upper", true, "kinematic");
  std::string lower = args.object("lower", true, "kinematic");
  // One wheel given twice would be set turning one way and then the other.
  if (lower == upper) args.fail("lower", "must be another wheel than \"upper\"");
  double speed = args.positive("speed");
  // An upper wheel turning clockwise runs leftwards along its bottom rim.
  double upperSpeed = args.choice("throws", {"left", "right"}) == "left" ? speed : -speed;
  return [=](rules::LevelContext& level) { return std::make_unique<WheelPair>(level, upper, lower, upperSpeed); };
}

}  // namespace levels
