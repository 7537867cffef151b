// A rolling barrel that goes off on the first target figure it touches,
// standing, falling or lying, with every area effect of a shot's blast. The
// potato, the ledges and the ground only roll it about. It goes off once:
// the listener takes itself away before the blast removes the barrel.
//
//   {"kind": "barrelFuse", "object": "barrel"}
#include "levels/machinery/machine_args.h"
#include "levels/machinery/registry.h"
#include "rules/common.h"
#include "rules/level_state.h"

namespace levels {

namespace {
constexpr const char* kKey = "barrelFuse";

class BarrelFuse : public rules::Machine {
 public:
  BarrelFuse(rules::LevelContext& level, const std::string& id) {
    if (auto* o = level.object(id)) barrel_ = o->shared_from_this();
  }

  void start() override {
    auto* barrel = barrel_.get();
    if (!barrel) return;
    barrel->setCollisionListener(engine::ContactPhase::Post, kKey,
                                 [](engine::DisplayObject& self, engine::DisplayObject& other) {
                                   if (!self.alive() || !rules::isTarget(other)) return;
                                   self.setCollisionListener(engine::ContactPhase::Post, kKey, {});
                                   rules::Blast(self.x(), self.y(), &self);
                                 });
  }

 private:
  engine::Handle<engine::DisplayObject> barrel_;
};
}  // namespace

MachineBuilder readBarrelFuse(const MachineArgs& args) {
  std::string id = args.object("object", true, "dynamic");
  return [id](rules::LevelContext& level) { return std::make_unique<BarrelFuse>(level, id); };
}

}  // namespace levels
