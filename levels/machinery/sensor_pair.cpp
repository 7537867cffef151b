// Two invisible strips beside a spinning wheel that open a way past it.
// Whatever is about to touch the top strip (a potato, a figure) makes that
// strip and the wheel passable; whatever is about to touch the bottom strip
// makes that strip passable and the wheel solid again. Each touch starts a
// hold on the plain clock, after which both strips are solid once more; the
// wheel keeps what the last touched strip made of it. The strips are told
// apart by their tags.
//
//   {"kind": "sensorPair", "top": "topSensor", "bottom": "bottomSensor",
//    "wheel": "wheel", "holdMs": 1000}
#include "engine/physics.h"
#include "levels/machinery/machine_args.h"
#include "levels/machinery/registry.h"

namespace levels {

namespace {
constexpr const char* kKey = "sensorPair";

struct SensorPairSpec {
  std::string top, bottom, wheel;
  double holdMs = 1000;
};

class SensorPair : public rules::Machine {
 public:
  SensorPair(rules::LevelContext& level, SensorPairSpec spec) : level_(level), spec_(std::move(spec)) {
    for (const std::string* id : {&spec_.top, &spec_.bottom, &spec_.wheel})
      if (auto* o = level.object(*id)) objects_.push_back(o->shared_from_this());
    if (auto* top = level.object(spec_.top)) topTag_ = top->name;
  }

  void start() override {
    if (objects_.size() != 3) return;
    auto handler = [this](engine::DisplayObject& strip, engine::DisplayObject&) { touched(strip); };
    for (int i = 0; i < 2; ++i)
      if (auto* strip = objects_[i].get()) strip->setCollisionListener(engine::ContactPhase::Pre, kKey, handler);
  }

 private:
  static void setSensor(const engine::Handle<engine::DisplayObject>& o, bool sensor) {
    if (auto* p = o.get(); p && p->body()) p->body()->setSensor(sensor);
  }

  void touched(engine::DisplayObject& strip) {
    if (strip.body() && strip.body()->isSensor()) return;
    const bool top = strip.name == topTag_;
    setSensor(objects_[top ? 0 : 1], true);
    setSensor(objects_[2], top);
    level_.after(spec_.holdMs, [this] {
      setSensor(objects_[0], false);
      setSensor(objects_[1], false);
    });
  }

  rules::LevelContext& level_;
  SensorPairSpec spec_;
  std::vector<engine::Handle<engine::DisplayObject>> objects_;  // top, bottom, wheel
  std::string topTag_;
};
}  // namespace

MachineBuilder readSensorPair(const MachineArgs& args) {
  SensorPairSpec spec;
  spec.top = args.object("top", true);
  spec.bottom = args.object("bottom", true);
  spec.wheel = args.object("wheel", true);
  spec.holdMs = args.positive("holdMs", 1000);
  return [spec](rules::LevelContext& level) { return std::make_unique<SensorPair>(level, spec); };
}

}  // namespace levels
