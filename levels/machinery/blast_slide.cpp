// A prop that slides aside when dynamite goes off under it: a stick set off
// closer than the reach (px, rounded down) tweens the prop to x on the plain
// clock; it keeps its height and its static body. With "sweeps", the blast
// that slid it also takes every figure carrying that tag, wherever it stands.
//
//   {"kind": "blastSlide", "object": "slidingWood", "reach": 80, "toX": 439,
//    "slideMs": 500, "sweeps": "exception"}
#include "levels/machinery/machine_args.h"
#include "levels/machinery/reach.h"
#include "levels/machinery/registry.h"
#include "rules/blast_reactions.h"

namespace levels {

namespace {
struct BlastSlideSpec {
  std::string object, sweeps;
  double reach = 0, toX = 0, slideMs = 0;
};

class BlastSlide : public rules::Machine, public rules::BlastReaction {
 public:
  BlastSlide(rules::LevelContext& level, BlastSlideSpec spec) : level_(level), spec_(std::move(spec)) {
    if (auto* o = level.object(spec_.object)) prop_ = o->shared_from_this();
  }
  ~BlastSlide() override { rules::removeBlastReaction(this); }

  void start() override { rules::addBlastReaction(level_, this); }

  void blastBegins(double, double) override { slid_ = false; }

  void dynamiteGoesOff(engine::DisplayObject& stick) override {
    auto* prop = prop_.get();
    if (!prop || distance(stick, prop->x(), prop->y()) >= spec_.reach) return;
    engine::TweenParams slide;
    slide.time = spec_.slideMs;
    slide.x = spec_.toX;
    level_.tween(prop->shared_from_this(), slide);
    slid_ = true;
  }

  bool takesFigure(const engine::DisplayObject& figure) const override {
    return slid_ && !spec_.sweeps.empty() && figure.name == spec_.sweeps;
  }

 private:
  rules::LevelContext& level_;
  BlastSlideSpec spec_;
  engine::Handle<engine::DisplayObject> prop_;
  bool slid_ = false;  // by the blast under way
};
}  // namespace

MachineBuilder readBlastSlide(const MachineArgs& args) {
  BlastSlideSpec spec;
  spec.object = args.object("object");
  spec.reach = args.positive("reach");
  spec.toX = args.number("toX");
  spec.slideMs = args.positive("slideMs", 500);
  spec.sweeps = args.has("sweeps") ? args.tag("sweeps") : "";
  return [spec](rules::LevelContext& level) { return std::make_unique<BlastSlide>(level, spec); };
}

}  // namespace levels
