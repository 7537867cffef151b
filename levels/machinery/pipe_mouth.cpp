// A pipe's mouth that passes the potato on to the pipe's far end. A potato
// touching the mouth goes at once, without exploding; the fingers are
// counted off and the gun is freed, and 10 ms later a new potato leaves the
// pipe's exit to the right with the push of a third of full power. It is the
// same shot: no gunshot, no shot counted. If the gun is held again before
// then (an overlay opened), the exit refuses it and the potato is lost; a
// potato that reaches the mouth under an overlay is simply lost.
// Anything else touching the mouth is let be.
//
//   {"kind": "pipeMouth", "mouth": "topMouth", "exit": [240, 130]}
#include "levels/machinery/machine_args.h"
#include "levels/machinery/registry.h"
#include "rules/common.h"
#include "rules/level_context.h"

namespace levels {

namespace {
constexpr double kRefireDelayMs = 10;

class PipeMouth : public rules::Machine {
 public:
  PipeMouth(rules::LevelContext& level, const std::string& mouth, Point exit) {
    auto* object = level.object(mouth);
    if (!object) return;
    object->setCollisionListener(engine::ContactPhase::Pre, "pipeMouth",
                                 [weak = level.weak(), exit](engine::DisplayObject&, engine::DisplayObject& other) {
                                   if (other.name != "potato" || !other.alive()) return;
                                   other.removeSelf();
                                   auto level = weak.lock();
                                   // Under an overlay the shot ends here: the gun and
                                   // the fingers stay as the overlay holds them.
                                   if (!level || level->gamePaused) return;
                                   level->touchingScreen = 0;
                                   level->countedFingers.clear();
                                   level->holdFiring = false;
                                   level->after(kRefireDelayMs, [weak, exit] {
                                     if (auto l = weak.lock()) rules::firePotato(*l, exit.x, exit.y);
                                   });
                                 });
  }
};
}  // namespace

MachineBuilder readPipeMouth(const MachineArgs& args) {
  std::string mouth = args.object("mouth", true, "static");
  Point exit = args.point("exit");
  return [=](rules::LevelContext& level) { return std::make_unique<PipeMouth>(level, mouth, exit); };
}

}  // namespace levels
