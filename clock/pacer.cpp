#include "clock/pacer.h"

#include <algorithm>
#include <stdexcept>

#include "engine/engine.h"

namespace gameclock {

namespace {

// Records may be cancelled while the engine shuts down, when its timers
// and tweens have gone already.
void cancelTimer(engine::TimerId id) {
  if (auto* e = engine::Engine::currentOrNull()) e->timers().cancel(id);
}
void cancelTween(engine::TweenId id) {
  if (auto* e = engine::Engine::currentOrNull()) e->tweens().cancel(id);
}

template <typename Record>
void sweep(std::vector<std::shared_ptr<Record>>& records) {
  records.erase(std::remove_if(records.begin(), records.end(), [](const auto& r) { return r->shouldRemove(); }),
                records.end());
}

}  // namespace

template <typename Record>
void Pacer::Records<Record>::add(std::shared_ptr<Record> record) {
  if (list.size() >= std::max(kSweepFloor, 2 * swept)) {
    sweep(list);
    swept = list.size();
  }
  list.push_back(std::move(record));
}

// Drops the records marked for removal in one sweep, then steps the others
// from the newest to the oldest. A step touches only its own record, so
// dropping first changes nothing but the cost, which stays linear in the
// records however many went.
template <typename Record>
void Pacer::Records<Record>::pass(void (Record::*step)()) {
  sweep(list);
  swept = list.size();
  for (size_t i = list.size(); i-- > 0;) (list[i].get()->*step)();
}

void PausableTimer::arm(double unscaledDelay, int iterations, bool thenArmPeriods) {
  speed_ = owner_.speed();
  auto expiry = [self = self_, thenArmPeriods](engine::TimerEvent& event) {
    auto timer = self.lock();
    if (!timer) return;
    timer->run(event);
    // After the rest of a paused interval come the remaining full periods.
    if (thenArmPeriods && !timer->shouldRemove_)
      timer->arm(timer->duration_, timer->isInfinite_ ? 0 : timer->count_ - timer->counter_, false);
  };
  t_ = owner_.engine().timers().start(unscaledDelay * speed_, std::move(expiry), iterations);
}

void PausableTimer::run(engine::TimerEvent& event) {
  if (!callback_) {
    cancel();
    return;
  }
  event.userData = userData_;
  event.name = name_;
  auto callback = callback_;  // the callback may cancel this timer, which empties callback_
  callback(event);
  if (!isInfinite_ && ++counter_ >= count_) cancel();
  remainingTime_ = duration_;
  intervalStartTime_ = owner_.engine().now();
}

void PausableTimer::pause() {
  owner_.engine().timers().cancel(t_);
  if (paused_) return;
  paused_ = true;
  pausingTime_ = owner_.engine().now();
  remainingTime_ = std::max(0.0, remainingTime_ - (*pausingTime_ - intervalStartTime_) / speed_);
}

void PausableTimer::resume() {
  if (!paused_) return;
  paused_ = false;
  if (!isInfinite_ && counter_ >= count_) {
    cancel();
    return;
  }
  intervalStartTime_ = owner_.engine().now();
  arm(remainingTime_, 1, true);
}

void PausableTimer::cancel() {
  cancelTimer(t_);
  shouldRemove_ = true;
  callback_ = nullptr;
}

void PausableTransition::startTween(double progressMade) {
  const double s = owner_.speed();
  params_.time = std::max(0.0, originalTime_ - progressMade) * s;
  t_ = owner_.engine().tweens().to(target_.lock(), params_);
  // Moved back by the progress made, so that a later pause measures the
  // progress of the whole transition.
  start_ = owner_.engine().now() - progressMade * s;
  speed_ = s;
}

void PausableTransition::complete() {
  if (onComplete_) onComplete_();
  cancel();
}

void PausableTransition::pause() {
  if (elapsed_) return;
  if (!target_) {
    cancel();
    return;
  }
  elapsed_ = (owner_.engine().now() - start_) / speed_;
  owner_.engine().tweens().cancel(t_);
}

void PausableTransition::resume() {
  if (!elapsed_ || shouldRemove_) return;
  startTween(*elapsed_);
  elapsed_.reset();
}

void PausableTransition::cancel() {
  cancelTween(t_);
  shouldRemove_ = true;
}

std::shared_ptr<PausableTimer> Pacer::newTimer(double duration, engine::TimerCallback callback, int count,
                                               std::string name, std::any userData) {
  if (count < 0) throw std::invalid_argument("a pacer timer runs count >= 1 times, or endlessly with 0");
  auto timer = std::shared_ptr<PausableTimer>(new PausableTimer(*this));
  timer->self_ = timer;
  timer->start_ = timer->intervalStartTime_ = eng_.now();
  timer->duration_ = timer->remainingTime_ = duration;
  timer->callback_ = std::move(callback);
  timer->count_ = count;
  timer->isInfinite_ = count == 0;
  timer->name_ = std::move(name);
  timer->userData_ = std::move(userData);
  timer->arm(duration, count, false);
  timers_.add(timer);
  return timer;
}

std::shared_ptr<PausableTransition> Pacer::newTransition(const engine::ObjectPtr& target, engine::TweenParams params) {
  auto transition = std::shared_ptr<PausableTransition>(new PausableTransition(*this));
  transition->self_ = transition;
  transition->target_ = target;
  transition->originalTime_ = params.time;
  transition->onComplete_ = std::move(params.onComplete);
  transition->params_ = std::move(params);
  transition->params_.onComplete = [self = transition->self_] {
    if (auto t = self.lock()) t->complete();
  };
  transition->startTween(0);
  transitions_.add(transition);
  return transition;
}

void Pacer::pauseAllTimers() { timers_.pass(&PausableTimer::pause); }
void Pacer::resumeAllTimers() { timers_.pass(&PausableTimer::resume); }
void Pacer::pauseAllTransitions() { transitions_.pass(&PausableTransition::pause); }
void Pacer::resumeAllTransitions() { transitions_.pass(&PausableTransition::resume); }

}  // namespace gameclock
