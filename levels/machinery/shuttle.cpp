// An object moved back and forth between stops: a jack lifted and lowered,
// a block slid from side to side, a lever swung. The first move starts with
// the level's play; every further move starts a period later, without end.
// On the pausable clock it stands still under an in-game overlay and goes
// on afterwards with the time that was left; on the plain clock it keeps
// moving. A kinematic body is moved through its velocity, so it carries and
// strikes what it meets.
//
//   {"kind": "shuttle", "object": "jack", "property": "y", "stops": [265, 292],
//    "moveMs": 1000, "everyMs": 1500, "clock": "pausable"}
//
// "firstMove": "afterPeriod" holds the first move back until the first
// period has passed (default "atStart").
#include "levels/machinery/machine_args.h"
#include "levels/machinery/registry.h"
#include "rules/level_state.h"

namespace levels {

namespace {
enum class Property { X, Y, Rotation };

struct ShuttleSpec {
  std::string object;
  Property property = Property::Y;
  std::vector<double> stops;
  double moveMs = 0, everyMs = 0;
  bool pausable = true;
  bool firstAtStart = true;
};

class Shuttle : public rules::Machine {
 public:
  Shuttle(rules::LevelContext& level, ShuttleSpec spec) : level_(level), spec_(std::move(spec)) {
    if (auto* o = level.object(spec_.object)) object_ = o->shared_from_this();
    if (spec_.pausable) level.run().pacer = true;
  }

  ~Shuttle() override {
    if (timer_) timer_->cancel();
    if (move_) move_->cancel();
  }

  void start() override {
    if (spec_.firstAtStart) step();
    if (spec_.pausable) {
      timer_ = level_.pausable().newTimer(
          spec_.everyMs, [this](engine::TimerEvent&) { step(); }, 0);
    } else {
      level_.every(spec_.everyMs, [this](engine::TimerEvent&) { step(); });
    }
  }

 private:
  void step() {
    auto target = object_.lock();
    if (!target) return;
    engine::TweenParams move;
    move.time = spec_.moveMs;
    double to = spec_.stops[next_];
    next_ = (next_ + 1) % spec_.stops.size();
    switch (spec_.property) {
      case Property::X: move.x = to; break;
      case Property::Y: move.y = to; break;
      case Property::Rotation: move.rotation = to; break;
    }
    if (spec_.pausable) {
      move_ = level_.pausable().newTransition(target, move);
    } else {
      level_.tween(target, move);
    }
  }

  rules::LevelContext& level_;
  ShuttleSpec spec_;
  engine::Handle<engine::DisplayObject> object_;
  size_t next_ = 0;
  std::shared_ptr<gameclock::PausableTimer> timer_;
  std::shared_ptr<gameclock::PausableTransition> move_;
};
}  // namespace

MachineBuilder readShuttle(const MachineArgs& args) {
  ShuttleSpec spec;
  spec.object = args.object("object");
  std::string p = args.choice("property", {"x", "y", "rotation"});
  spec.property = p == "x" ? Property::X : p == "y" ? Property::Y : Property::Rotation;
  spec.stops = args.numbers("stops", 2);
  spec.moveMs = args.positive("moveMs");
  spec.everyMs = args.positive("everyMs");
  if (spec.everyMs < spec.moveMs) args.fail("everyMs", "must not be shorter than moveMs");
  spec.pausable = args.choice("clock", {"pausable", "plain"}) == "pausable";
  spec.firstAtStart = args.choice("firstMove", {"atStart", "afterPeriod"}, "atStart") == "atStart";
  return [spec](rules::LevelContext& level) { return std::make_unique<Shuttle>(level, spec); };
}

}  // namespace levels
