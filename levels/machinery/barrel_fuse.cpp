// A rolling barrel that goes off on the first target figure it touches,
// standing, falling or lying, with every area effect of a shot's blast. The
// potato, the ledges and the ground only roll it about. It goes off once:
// the listener takes itself away before the blast removes the barrel.
// With "spin", any other blast within "spinReach" (px, rounded down) gives
// it that angular impulse (clockwise) "spinDelayMs" later, on the plain
// clock, setting it rolling.
//
//   {"kind": "barrelFuse", "object": "barrel", "spin": 200, "spinReach": 40,
//    "spinDelayMs": 500}
#include "levels/machinery/machine_args.h"
#include "levels/machinery/reach.h"
#include "levels/machinery/registry.h"
#include "rules/blast_reactions.h"
#include "rules/common.h"
#include "rules/level_context.h"

namespace levels {

namespace {
constexpr const char* kKey = "barrelFuse";

struct BarrelFuseSpec {
  std::string object;
  double spin = 0, spinReach = 40, spinDelayMs = 500;
};

class BarrelFuse : public rules::Machine, public rules::BlastReaction {
 public:
  BarrelFuse(rules::LevelContext& level, BarrelFuseSpec spec) : level_(level), spec_(std::move(spec)) {
    if (auto* o = level.object(spec_.object)) barrel_ = o->shared_from_this();
  }
  ~BarrelFuse() override { rules::removeBlastReaction(this); }

  void start() override {
    auto* barrel = barrel_.get();
    if (!barrel) return;
    barrel->setCollisionListener(engine::ContactPhase::Post, kKey,
                                 [weak = level_.weak()](engine::DisplayObject& self, engine::DisplayObject& other) {
                                   auto level = weak.lock();
                                   if (!level || !self.alive() || !rules::isTarget(*level, other)) return;
                                   self.setCollisionListener(engine::ContactPhase::Post, kKey, {});
                                   rules::Blast(*level, self.x(), self.y(), &self);
                                 });
    if (spec_.spin != 0) rules::addBlastReaction(level_, this);
  }

  void figuresTaken(double x, double y) override {
    auto* barrel = barrel_.get();
    if (!barrel || distance(*barrel, x, y) > spec_.spinReach) return;
    level_.after(spec_.spinDelayMs, [b = barrel_, spin = spec_.spin] {
      if (auto* p = b.get(); p && p->body()) p->body()->applyAngularImpulse(spin);
    });
  }

 private:
  rules::LevelContext& level_;
  BarrelFuseSpec spec_;
  engine::Handle<engine::DisplayObject> barrel_;
};
}  // namespace

MachineBuilder readBarrelFuse(const MachineArgs& args) {
  BarrelFuseSpec spec;
  spec.object = args.object("object", true, "dynamic");
  spec.spin = args.number("spin", 0);
  spec.spinReach = args.positive("spinReach", 40);
  spec.spinDelayMs = args.positive("spinDelayMs", 500);
  return [spec](rules::LevelContext& level) { return std::make_unique<BarrelFuse>(level, spec); };
}

}  // namespace levels
