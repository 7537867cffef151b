/*
 * Runs timers and tweens against the frame clock: starting one appends an entry, cancelling only
 * marks it, and update() does the due work and then erases the marked entries. Erasure waits until
 * the end because callbacks may start or cancel entries while the lists are being worked through.
 * Nothing moves between two calls of update().
 */
#include "engine/clock.h"

#include <algorithm>

namespace engine {

namespace {
// Frame times are n * 1000 / 60; a due time computed by adding delays may
// differ from them in the last bit.
constexpr double kDueSlackMs = 1e-6;
}  // namespace

TimerId Timers::start(double delayMs, TimerCallback callback, int iterations, Guard guard) {
  TimerId id = next_++;
  // A negative delay counts as 0, and a negative iteration count becomes 0, which means endless.
  timers_.push_back(Entry{id, std::max(0.0, delayMs), clock_.now() + std::max(0.0, delayMs), std::max(0, iterations), 0,
                          std::move(callback), std::move(guard), false});
  return id;
}

TimerId Timers::after(double delayMs, std::function<void()> fn, Guard guard) {
  return start(
      delayMs, [fn = std::move(fn)](TimerEvent&) { fn(); }, 1, std::move(guard));
}

void Timers::cancel(TimerId id) {
  if (Entry* e = byId(timers_, id)) e->cancelled = true;
}

bool Timers::active(TimerId id) const {
  const Entry* e = byId(timers_, id);
  return e && !e->cancelled;
}

// Due ids are collected first and each is looked up again before it runs, since an earlier
// callback may have cancelled it or moved the entries. Timers started by a callback wait for the
// next update, even with no delay.
void Timers::update() {
  const double now = clock_.now();
  std::vector<std::pair<double, TimerId>>& due = due_;  // kept from frame to frame: no allocation
  due.clear();
  for (const auto& e : timers_)
    if (!e.cancelled && e.due <= now + kDueSlackMs) due.emplace_back(e.due, e.id);
  // Orders by due time, then by id, so timers due together run in the order they were started.
  std::sort(due.begin(), due.end());
  for (const auto& [when, id] : due) {
    auto it = std::find_if(timers_.begin(), timers_.end(), [id = id](const Entry& e) { return e.id == id; });
    if (it == timers_.end() || it->cancelled) continue;
    // The guard is looked at only when the timer falls due; until then a timer whose guard has
    // gone still counts as active.
    if (it->guard && it->guard->expired()) {
      it->cancelled = true;
      continue;
    }
    it->runs++;
    bool last = it->iterations != 0 && it->runs >= it->iterations;
    if (last) {
      it->cancelled = true;
    } else {
      // Counting from the old due time avoids drift: a 25 ms timer started at 0 runs at frame time
      // 33.3, and is next due at 50, not 58.3.
      it->due += it->delay;
      // A timer runs at most once per update, and runs it has missed are not made up. With a 5 ms
      // delay, a run at 16.7 leaves 10 as the next due time, already past, so it becomes 25.
      if (it->due <= now + kDueSlackMs) it->due = now + std::max(it->delay, kFrameMs / 2);
    }
    TimerEvent event;
    event.id = id;
    event.count = it->runs;
    // The callback is held locally because starting a timer inside it may reallocate the list and
    // destroy the stored function while it runs.
    TimerCallback cb = last ? std::move(it->callback) : it->callback;
    // The callback may start or cancel timers; `it` is not used after it.
    if (cb) cb(event);
  }
  // remove_if keeps the remaining entries in id order, which the binary search in byId relies on.
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Entry& e) { return e.cancelled; }),
                timers_.end());
}

double ease(Easing e, double p) {
  p = std::clamp(p, 0.0, 1.0);
  switch (e) {
    case Easing::InOutQuad: return p < 0.5 ? 2 * p * p : 1 - 2 * (1 - p) * (1 - p);
    case Easing::OutQuad: return 1 - (1 - p) * (1 - p);
    case Easing::InQuad: return p * p;
    case Easing::Linear: break;
  }
  return p;
}

namespace {
// The order must match the ends array in begin(), and the first three values also index the pose
// array in Tweens::update().
enum Which { kX, kY, kRotation, kAlpha, kXScale, kYScale };

double read(const DisplayObject& o, int which) {
  switch (which) {
    case kX: return o.x();
    case kY: return o.y();
    case kRotation: return o.rotation();
    case kAlpha: return o.alpha();
    case kXScale: return o.xScale();
    default: return o.yScale();
  }
}

// Alpha and scales; the pose goes through DisplayObject::steer.
void write(DisplayObject& o, int which, double v) {
  switch (which) {
    case kAlpha: o.setAlpha(v); break;
    case kXScale: o.setScale(v, o.yScale()); break;
    default: o.setScale(o.xScale(), v); break;
  }
}
}  // namespace

// Start values are read here, so a delayed tween sets out from wherever the object stands once the
// delay is over.
void Tweens::begin(Entry& e, DisplayObject& o) {
  const auto& p = e.params;
  const std::optional<double>* ends[] = {&p.x, &p.y, &p.rotation, &p.alpha, &p.xScale, &p.yScale};
  for (int w = 0; w < 6; ++w)
    if (ends[w]->has_value()) e.props.push_back(Prop{read(o, w), **ends[w], w});
  e.begun = true;
}

TweenId Tweens::to(const ObjectPtr& target, TweenParams params) {
  TweenId id = next_++;
  Entry e{id, target, std::move(params), clock_.now(), false, false, {}};
  if (target && e.params.delay <= 0) begin(e, *target);
  tweens_.push_back(std::move(e));
  return id;
}

void Tweens::cancel(TweenId id) {
  if (Entry* e = byId(tweens_, id)) e->cancelled = true;
}

bool Tweens::active(TweenId id) const {
  const Entry* e = byId(tweens_, id);
  return e && !e->cancelled;
}

void Tweens::update() {
  const double now = clock_.now();
  const size_t n = tweens_.size();  // tweens started by callbacks wait for the next frame
  for (size_t i = 0; i < n; ++i) {
    if (tweens_[i].cancelled) continue;
    auto target = tweens_[i].target.lock();
    if (!target || !target->alive()) {
      // Dropped without calling onComplete.
      tweens_[i].cancelled = true;
      continue;
    }
    Entry& e = tweens_[i];
    double elapsed = now - e.start - e.params.delay;
    if (elapsed < -kDueSlackMs) continue;
    if (!e.begun) begin(e, *target);
    // A time of zero or less finishes on the first update after the delay, and is never divided
    // by.
    double p = e.params.time <= 0 ? 1.0 : elapsed / e.params.time;
    bool done = p >= 1.0 - 1e-9;
    double k = done ? 1.0 : ease(e.params.easing, p);
    std::optional<double> pose[3];  // x, y and rotation go to the object together
    for (const Prop& prop : e.props) {
      // The last step writes the end value itself, so no rounding error remains.
      double v = done ? prop.to : prop.from + (prop.to - prop.from) * k;
      if (prop.which <= kRotation) {
        pose[prop.which] = v;
      } else {
        write(*target, prop.which, v);
      }
    }
    if (pose[kX] || pose[kY] || pose[kRotation]) target->steer(pose[kX], pose[kY], pose[kRotation]);
    if (done) {
      e.cancelled = true;
      // Moved out first because onComplete may start a tween, which can reallocate the list and
      // leave e dangling.
      auto onComplete = std::move(e.params.onComplete);
      if (onComplete) onComplete();
    }
  }
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Entry& e) { return e.cancelled; }),
                tweens_.end());
}

}  // namespace engine
