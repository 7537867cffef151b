// The virtual millisecond clock, one-shot and repeating timers, and tweens of
// display properties. Everything advances once per fixed 60 Hz frame, so the
// same input gives the same result on every machine.
#pragma once

#include <algorithm>
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"

namespace engine {

constexpr int kFramesPerSecond = 60;
constexpr double kFrameMs = 1000.0 / kFramesPerSecond;
// The furthest a run goes on the virtual clock, seven days: `--until` and
// script times beyond it are refused, so that no input asks for a run
// without end.
constexpr double kMaxVirtualMs = 7.0 * 24 * 60 * 60 * 1000;
// The longest run as messages give it.
inline std::string longestRun() { return std::to_string(static_cast<long long>(kMaxVirtualMs)) + " ms (seven days)"; }

class Clock {
 public:
  // Milliseconds since start-up: frame n runs at n * 1000 / 60.
  double now() const { return static_cast<double>(frame_) * 1000.0 / kFramesPerSecond; }
  uint64_t frame() const { return frame_; }
  void advance() { ++frame_; }

 private:
  uint64_t frame_ = 0;
};

using TimerId = uint64_t;

// The entry with the id in a list kept in the order of its ids (new ones
// come at the end with the next id, and removal keeps the order), found
// without a walk over the list: a level with many machines cancels and
// asks after timers and tweens every frame.
template <typename Entry>
Entry* byId(std::vector<Entry>& list, uint64_t id) {
  auto it = std::lower_bound(list.begin(), list.end(), id, [](const Entry& e, uint64_t i) { return e.id < i; });
  return it != list.end() && it->id == id ? &*it : nullptr;
}
template <typename Entry>
const Entry* byId(const std::vector<Entry>& list, uint64_t id) {
  return byId(const_cast<std::vector<Entry>&>(list), id);
}

struct TimerEvent {
  TimerId id = 0;
  int count = 0;  // runs so far, this one included
  std::string name;
  std::any userData;
};

using TimerCallback = std::function<void(TimerEvent&)>;

class Timers {
 public:
  explicit Timers(const Clock& clock) : clock_(clock) {}

  // Calls back after delayMs, iterations times (0: without end). With a
  // guard, the timer does nothing and is dropped once the guard has gone
  // (a scene's group, say), or at once if it had gone already.
  using Guard = std::optional<std::weak_ptr<const void>>;
  TimerId start(double delayMs, TimerCallback callback, int iterations = 1, Guard guard = std::nullopt);
  TimerId after(double delayMs, std::function<void()> fn, Guard guard = std::nullopt);
  // Cancelling an unknown, finished or cancelled timer does nothing.
  void cancel(TimerId id);
  bool active(TimerId id) const;
  void update();
  size_t count() const { return timers_.size(); }

 private:
  struct Entry {
    TimerId id;
    double delay;
    double due;
    int iterations;  // 0: without end
    int runs;
    TimerCallback callback;
    Guard guard;
    bool cancelled;
  };
  const Clock& clock_;
  std::vector<Entry> timers_;
  std::vector<std::pair<double, TimerId>> due_;  // this frame's expiries, in order
  TimerId next_ = 1;
};

enum class Easing { Linear, InOutQuad, OutQuad, InQuad };

struct TweenParams {
  double time = 500;
  double delay = 0;
  Easing easing = Easing::Linear;
  std::optional<double> x, y, rotation, alpha, xScale, yScale;
  std::function<void()> onComplete;
};

using TweenId = uint64_t;

class Tweens {
 public:
  explicit Tweens(const Clock& clock) : clock_(clock) {}

  // Moves the target's properties from their current values to the end
  // values. A tween whose target has been removed is dropped silently.
  TweenId to(const ObjectPtr& target, TweenParams params);
  void cancel(TweenId id);
  bool active(TweenId id) const;
  void update();
  size_t count() const { return tweens_.size(); }

 private:
  struct Prop {
    double from, to;
    int which;
  };
  struct Entry {
    TweenId id;
    std::weak_ptr<DisplayObject> target;
    TweenParams params;
    double start;
    bool begun;
    bool cancelled;
    std::vector<Prop> props;
  };
  void begin(Entry& e, DisplayObject& o);
  const Clock& clock_;
  std::vector<Entry> tweens_;
  TweenId next_ = 1;
};

double ease(Easing e, double p);

}  // namespace engine
