#include "rules/level_context.h"

#include "engine/engine.h"
#include "rules/level_state.h"

namespace rules {

namespace {
engine::Engine& eng() { return engine::Engine::current(); }
// The lists of ids are pruned of finished entries once they grow this long.
constexpr size_t kPruneAt = 64;
// Alive while the level now played is: timers of a level that has been
// left (even one still fading out) do nothing.
std::weak_ptr<const void> levelGuard() { return state().level; }
}  // namespace

LevelContext::~LevelContext() {
  machines_.clear();
  // When the engine itself is shutting down, its timers, tweens, input and
  // modules have gone already, and with them all there was to undo.
  if (!engine::Engine::currentOrNull()) return;
  for (auto it = atLeave_.rbegin(); it != atLeave_.rend(); ++it) (*it)();
  for (const auto& t : pacer_.timers()) t->cancel();
  for (const auto& t : pacer_.transitions()) t->cancel();
  for (auto id : timers_) eng().timers().cancel(id);
  for (auto id : tweens_) eng().tweens().cancel(id);
  joints_.clear();
}

void LevelContext::keep(std::vector<uint64_t>& ids, uint64_t id, bool (*active)(uint64_t)) {
  if (ids.size() >= kPruneAt) std::erase_if(ids, [active](uint64_t i) { return !active(i); });
  ids.push_back(id);
}

engine::TimerId LevelContext::after(double ms, std::function<void()> fn) {
  auto id = eng().timers().after(ms, std::move(fn), levelGuard());
  keep(timers_, id, [](uint64_t i) { return eng().timers().active(i); });
  return id;
}

engine::TimerId LevelContext::every(double ms, engine::TimerCallback fn, int iterations) {
  auto id = eng().timers().start(ms, std::move(fn), iterations, levelGuard());
  keep(timers_, id, [](uint64_t i) { return eng().timers().active(i); });
  return id;
}

engine::TweenId LevelContext::tween(const engine::ObjectPtr& target, engine::TweenParams params) {
  auto id = eng().tweens().to(target, std::move(params));
  keep(tweens_, id, [](uint64_t i) { return eng().tweens().active(i); });
  return id;
}

void LevelContext::cancelTimer(engine::TimerId id) { eng().timers().cancel(id); }

void LevelContext::name(const std::string& id, const engine::ObjectPtr& object) {
  object->id = id;
  ids_[id] = object;
}

engine::DisplayObject* LevelContext::object(const std::string& id) const {
  auto it = ids_.find(id);
  return it == ids_.end() ? nullptr : it->second.get();
}

engine::Joint* LevelContext::pivot(engine::DisplayObject& a, engine::DisplayObject& b, double x, double y) {
  auto joint = eng().physics().addPivotJoint(a, b, x, y);
  if (!joint) return nullptr;
  joints_.push_back(std::move(joint));
  return joints_.back().get();
}

void LevelContext::startMachines() {
  for (auto& m : machines_) m->start();
}

LevelContext* level() { return state().level.lock().get(); }

void later(double ms, std::function<void()> fn) {
  if (auto* l = level()) l->after(ms, std::move(fn));
}

}  // namespace rules
