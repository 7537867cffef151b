// A transparent tap area that sets off the potato fired last wherever it
// flies, with the full blast of a shot's end. Once the potato has gone
// (exploded or swallowed) a tap does nothing until the next shot; the tap
// does not wait for the gun or the shots left. Touches on the area do not
// aim the gun. While an overlay stands over the level (paused, or an
// outcome shown) the level is frozen under it and the tap belongs to the
// overlay alone: it must not blow up the potato hanging there.
//
//   {"kind": "detonator", "topLeft": [0, 0], "size": [40, 50]}
#include "engine/display.h"
#include "levels/machinery/machine_args.h"
#include "levels/machinery/registry.h"
#include "rules/common.h"
#include "rules/level_context.h"

namespace levels {

namespace {
class Detonator : public rules::Machine {
 public:
  Detonator(rules::LevelContext& level, Point topLeft, Point size) {
    auto game = level.game.lock();
    if (!game) return;
    auto area = engine::tapArea(topLeft.x, topLeft.y, size.x, size.y, "detonator");
    area->onTouch = [](engine::TouchEvent&) { return true; };
    // The level's group may outlast the level while it fades out.
    area->onTap = [weak = level.weak()](engine::TapEvent&) {
      auto l = weak.lock();
      if (l && !l->gamePaused) rules::detonatorSettingsSelect(*l);
      return true;
    };
    game->insert(area);
  }
};
}  // namespace

MachineBuilder readDetonator(const MachineArgs& args) {
  Point topLeft = args.point("topLeft");
  Point size = args.point("size");
  if (size.x <= 0 || size.y <= 0) args.fail("size", "must be above 0 both ways");
  return [=](rules::LevelContext& level) { return std::make_unique<Detonator>(level, topLeft, size); };
}

}  // namespace levels
