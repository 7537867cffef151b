#include "rules/level_context.h"

#include "engine/engine.h"

namespace rules {

namespace {
// The lists of ids are pruned of finished entries once they grow this long.
constexpr size_t kPruneAt = 64;
}  // namespace

LevelContext::LevelContext(engine::Engine& eng, Run& run) : eng_(eng), run_(run), pacer_(eng) {}

LevelContext::~LevelContext() {
  machines_.clear();
  parts_.clear();
  // When the level's engine is shutting down (or, in a test, a new one has
  // taken its place), its timers, tweens, input and modules have gone
  // already, and with them all there was to undo.
  if (engine::Engine::currentOrNull() != &eng_) return;
  for (auto it = atLeave_.rbegin(); it != atLeave_.rend(); ++it) (*it)();
  for (const auto& t : pacer_.timers()) t->cancel();
  for (const auto& t : pacer_.transitions()) t->cancel();
  for (auto id : timers_) eng_.timers().cancel(id);
  for (auto id : tweens_) eng_.tweens().cancel(id);
  joints_.clear();
}

template <typename Active>
void LevelContext::keep(std::vector<uint64_t>& ids, uint64_t id, Active active) {
  if (ids.size() >= kPruneAt) std::erase_if(ids, [&active](uint64_t i) { return !active(i); });
  ids.push_back(id);
}

// Timers of a level that has been left (even one still fading out) do nothing.
engine::TimerId LevelContext::after(double ms, std::function<void()> fn) {
  auto id = eng_.timers().after(ms, std::move(fn), std::weak_ptr<const void>(weak_from_this()));
  keep(timers_, id, [this](uint64_t i) { return eng_.timers().active(i); });
  return id;
}

engine::TimerId LevelContext::every(double ms, engine::TimerCallback fn, int iterations) {
  auto id = eng_.timers().start(ms, std::move(fn), iterations, std::weak_ptr<const void>(weak_from_this()));
  keep(timers_, id, [this](uint64_t i) { return eng_.timers().active(i); });
  return id;
}

engine::TweenId LevelContext::tween(const engine::ObjectPtr& target, engine::TweenParams params) {
  auto id = eng_.tweens().to(target, std::move(params));
  keep(tweens_, id, [this](uint64_t i) { return eng_.tweens().active(i); });
  return id;
}

void LevelContext::cancelTimer(engine::TimerId id) { eng_.timers().cancel(id); }

void LevelContext::name(const std::string& id, const engine::ObjectPtr& object) {
  object->id = id;
  ids_[id] = object;
}

engine::DisplayObject* LevelContext::object(const std::string& id) const {
  auto it = ids_.find(id);
  return it == ids_.end() ? nullptr : it->second.get();
}

engine::Joint* LevelContext::pivot(engine::DisplayObject& a, engine::DisplayObject& b, double x, double y) {
  auto joint = eng_.physics().addPivotJoint(a, b, x, y);
  if (!joint) return nullptr;
  joints_.push_back(std::move(joint));
  return joints_.back().get();
}

void LevelContext::startMachines() {
  for (auto& m : machines_) m->start();
}

}  // namespace rules
