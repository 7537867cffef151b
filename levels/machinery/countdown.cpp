// A level played against the clock: the countdown counter starts from its
// full count on every entry, shows half a second into the level at the
// level's timer position and goes down once a second on the plain clock,
// so an in-game overlay does not hold it. One tick after it reads 0 the
// level ends as a retry does: lost while figures are left, won when none
// are. Leaving the level stops it and takes the counter off the stage, so
// no later level shows it.
//
//   {"kind": "countdown", "from": 60}
#include "engine/engine.h"
#include "hud/counter.h"
#include "levels/machinery/machine_args.h"
#include "levels/machinery/registry.h"
#include "rules/common.h"
#include "rules/level_context.h"

namespace levels {

namespace {
constexpr double kShowAfterMs = 500;
constexpr double kTickMs = 1000;
constexpr double kOffStage = -500;

class Countdown : public rules::Machine {
 public:
  Countdown(rules::LevelContext& level, int from) : level_(level), value_(from) {
    hud::timeout(level.engine()).init(value_);
    level.atLeave([&eng = level.engine()] { hud::timeout(eng).init({kOffStage, kOffStage, 0}); });
  }

  void start() override {
    level_.after(kShowAfterMs, [this] {
      hud::timeout(level_.engine()).init({level_.timerX, level_.timerY, 1});
      onTop();
    });
    tick_ = level_.every(kTickMs, [this](engine::TimerEvent&) { tick(); });
  }

 private:
  // The counter's group stands on the stage outside every scene; a scene
  // entered later (a retry of this very level, say) is put above it.
  void onTop() {
    const auto& g = hud::timeout(level_.engine()).group();
    if (g && g->parent()) g->parent()->toFront(g.get());
  }

  void tick() {
    --value_;
    if (value_ < 0) {
      level_.cancelTimer(tick_);
      rules::retry(level_);
      return;
    }
    hud::timeout(level_.engine()).setScore(value_);
    onTop();
  }

  rules::LevelContext& level_;
  int value_;
  engine::TimerId tick_{};
};
}  // namespace

MachineBuilder readCountdown(const MachineArgs& args) {
  int from = static_cast<int>(args.positive("from"));
  return [from](rules::LevelContext& level) { return std::make_unique<Countdown>(level, from); };
}

}  // namespace levels
