// The level: one object for one visit of a level, owned by its scene and
// given to the rules. It holds the visit's state (rules/level_state.h) and
// everything the visit makes that lives longer than a frame: its plain and
// pausable timers and tweens, its joints, its machines, the table of the
// objects its data names, and the records the rules keep for it. It reaches
// the engine it plays in and the run's record (rules/run.h). The level
// scene drops it when the level is left, and all of that goes with it, so
// nothing of a level that has gone runs into the next one. Display objects
// and their bodies and listeners live in the level's display group and go
// with it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "clock/pacer.h"
#include "engine/clock.h"
#include "engine/display.h"
#include "engine/physics.h"
#include "rules/level_state.h"
#include "rules/run.h"

namespace engine {
class Engine;
}

namespace rules {

// A piece of a level's machinery (wheels, a moving jack, a countdown ...),
// built from the level's data before the level frame's entry step.
class Machine {
 public:
  virtual ~Machine() = default;
  // Called once at the end of the level's build, after the shared frame's
  // entry step has run.
  virtual void start() {}
};

class LevelContext : public LevelState, public std::enable_shared_from_this<LevelContext> {
 public:
  LevelContext(engine::Engine& eng, Run& run);
  ~LevelContext();
  LevelContext(const LevelContext&) = delete;
  LevelContext& operator=(const LevelContext&) = delete;

  engine::Engine& engine() const { return eng_; }
  Run& run() const { return run_; }
  // Alive while this level is: for what may be called back after it has
  // been left (an animation still running in the fading picture).
  std::weak_ptr<LevelContext> weak() { return weak_from_this(); }

  // A record a rule keeps for this visit, made on first use and gone with it.
  template <typename T>
  T& part() {
    auto& p = parts_[std::type_index(typeid(T))];
    if (!p) p = std::make_shared<T>();
    return *std::static_pointer_cast<T>(p);
  }

  // The plain clock: it keeps running under an in-game overlay.
  engine::TimerId after(double ms, std::function<void()> fn);
  // Calls back every ms, iterations times (0: without end).
  engine::TimerId every(double ms, engine::TimerCallback fn, int iterations = 0);
  engine::TweenId tween(const engine::ObjectPtr& target, engine::TweenParams params);
  void cancelTimer(engine::TimerId id);

  // The pausable clock: an in-game overlay holds it while it shows.
  gameclock::Pacer& pausable() { return pacer_; }

  // The objects the level data gives an id; null for an unknown id or an
  // object that has gone.
  void name(const std::string& id, const engine::ObjectPtr& object);
  engine::DisplayObject* object(const std::string& id) const;

  // A pivot joint owned by the level; null when either object has no body.
  engine::Joint* pivot(engine::DisplayObject& a, engine::DisplayObject& b, double x, double y);

  // Runs undo when the level is left: for what a level registers outside its
  // own group and clocks (a stage touch handler, say).
  void atLeave(std::function<void()> undo) { atLeave_.push_back(std::move(undo)); }

  void add(std::unique_ptr<Machine> machine) { machines_.push_back(std::move(machine)); }
  void startMachines();

 private:
  template <typename Active>
  void keep(std::vector<uint64_t>& ids, uint64_t id, Active active);
  engine::Engine& eng_;
  Run& run_;
  std::map<std::type_index, std::shared_ptr<void>> parts_;
  std::vector<engine::TimerId> timers_;
  std::vector<engine::TweenId> tweens_;
  std::map<std::string, engine::Handle<engine::DisplayObject>> ids_;
  std::vector<std::unique_ptr<engine::Joint>> joints_;
  gameclock::Pacer pacer_;
  std::vector<std::function<void()>> atLeave_;
  // Last, so machines go first: they may hold records of the clocks above.
  std::vector<std::unique_ptr<Machine>> machines_;
};

}  // namespace rules
