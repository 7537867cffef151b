// The pacer: a registry of timers and tweens that can be frozen and
// resumed together (each level visit has its own) (the in-game overlays do so while they show). A paused
// timer runs after the part of its interval that was left; a paused tween
// moves on from where it stopped to the same end values in the time that
// was left. A registry-wide speed scales every duration armed from then on
// (2 is twice as slow).
//
// Records stay in the registry's lists until a pass (pauseAll..., resumeAll...)
// meets them marked shouldRemove; cancelling only marks them.
#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/display.h"

namespace engine {
class Engine;
}

namespace gameclock {

class Pacer;

class PausableTimer {
 public:
  // Freezes the timer; a second pause before a resume changes nothing.
  void pause();
  // Arms the rest of the interval, then the remaining periods; does
  // nothing unless paused. A cancelled timer never calls back again.
  void resume();
  // Stops the timer for good and marks it for removal; may be repeated.
  void cancel();

  double duration() const { return duration_; }
  int count() const { return count_; }      // runs wanted; 0: endless
  int counter() const { return counter_; }  // runs done; stays 0 when endless
  bool isInfinite() const { return isInfinite_; }
  bool paused() const { return paused_; }
  bool shouldRemove() const { return shouldRemove_; }
  // What was left of the current interval at intervalStartTime, unscaled.
  double remainingTime() const { return remainingTime_; }
  double intervalStartTime() const { return intervalStartTime_; }
  double speed() const { return speed_; }
  double start() const { return start_; }  // the clock reading at creation

 private:
  friend class Pacer;
  explicit PausableTimer(Pacer& owner) : owner_(owner) {}
  void run(engine::TimerEvent& event);
  // Arms a platform timer for the record; each expiry runs the record.
  void arm(double unscaledDelay, int iterations, bool thenArmPeriods);

  Pacer& owner_;
  std::weak_ptr<PausableTimer> self_;
  double speed_ = 1;  // the registry speed the last platform timer was armed with
  double start_ = 0;
  double duration_ = 0;
  engine::TimerCallback callback_;  // emptied by cancel
  int count_ = 1;
  int counter_ = 0;
  bool isInfinite_ = false;
  std::string name_;
  std::any userData_;
  bool shouldRemove_ = false;
  bool paused_ = false;
  double intervalStartTime_ = 0;  // creation, the last run or the last resume
  double remainingTime_ = 0;
  engine::TimerId t_ = 0;  // may have run out or been cancelled
  std::optional<double> pausingTime_;
};

class PausableTransition {
 public:
  // Stops the tween where it stands and keeps its progress. A second pause
  // before a resume changes nothing. A transition whose object has gone is
  // cancelled instead.
  void pause();
  // Moves on to the same end values in the time that was left; does
  // nothing unless paused, or once cancelled or completed.
  void resume();
  // Stops the tween for good without calling onComplete; may be repeated.
  void cancel();

  bool paused() const { return elapsed_.has_value(); }
  bool shouldRemove() const { return shouldRemove_; }

 private:
  friend class Pacer;
  explicit PausableTransition(Pacer& owner) : owner_(owner) {}
  // Starts a tween for what is left after the unscaled progress made.
  void startTween(double progressMade);
  void complete();

  Pacer& owner_;
  std::weak_ptr<PausableTransition> self_;
  engine::Handle<engine::DisplayObject> target_;
  std::function<void()> onComplete_;  // the caller's own
  double originalTime_ = 0;
  // The caller's parameters; onComplete is the record's completion step
  // and time the scaled time of the running tween.
  engine::TweenParams params_;
  engine::TweenId t_ = 0;
  double start_ = 0;  // progress = (now - start) / speed, unscaled
  double speed_ = 1;
  std::optional<double> elapsed_;  // the progress at the last pause; empty while running
  bool shouldRemove_ = false;
};

class Pacer {
 public:
  explicit Pacer(engine::Engine& eng) : eng_(eng) {}
  engine::Engine& engine() const { return eng_; }

  // Runs the callback every duration (unscaled ms), count times; 0 is
  // endless. The timer is armed at once. A negative count is an error.
  std::shared_ptr<PausableTimer> newTimer(double duration, engine::TimerCallback callback, int count = 1,
                                          std::string name = {}, std::any userData = {});
  // Tweens the target to the end values in params over params.time
  // (unscaled ms); the tween starts at once.
  std::shared_ptr<PausableTransition> newTransition(const engine::ObjectPtr& target, engine::TweenParams params);

  // Each pass walks its list from the newest record to the oldest, drops
  // the records marked shouldRemove and pauses or resumes the others. A
  // list that has doubled since it was last swept (and holds at least
  // kSweepFloor records) also drops them when a record is added, so that a
  // machine moving every frame without a pause does not grow it without
  // end.
  void pauseAllTimers();
  void resumeAllTimers();
  void pauseAllTransitions();
  void resumeAllTransitions();

  double speed() const { return speed_; }
  // Changes only what is armed from now on.
  void setSpeed(double speed) { speed_ = speed; }

  const std::vector<std::shared_ptr<PausableTimer>>& timers() const { return timers_.list; }
  const std::vector<std::shared_ptr<PausableTransition>>& transitions() const { return transitions_.list; }

 private:
  static constexpr size_t kSweepFloor = 256;

  // A list of records with the size it had after its last sweep.
  template <typename Record>
  struct Records {
    std::vector<std::shared_ptr<Record>> list;  // oldest first
    size_t swept = 0;
    void add(std::shared_ptr<Record> record);
    void pass(void (Record::*step)());
  };

  engine::Engine& eng_;
  double speed_ = 1;
  Records<PausableTimer> timers_;
  Records<PausableTransition> transitions_;
};

}  // namespace gameclock
