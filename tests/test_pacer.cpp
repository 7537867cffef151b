/*
 * Drives a pacer's timers and transitions on a simulated clock and checks when callbacks fire, how
 * much time a pause preserves, and when finished records leave the registry. Tests move the clock
 * with runUntil and step, call the pacer's pause and resume passes in between, then compare the
 * noted clock readings with worked-out times. Reaching a due time with runUntil does not yet run
 * what is due then; the next step does, and several tests rely on that boundary.
 */
#include <gtest/gtest.h>

#include "clock/pacer.h"
#include "engine_fixture.h"

namespace {

class PacerTest : public EngineFixture {
 protected:
  // A callback that notes the clock reading of every run.
  engine::TimerCallback noteRuns() {
    return [this](engine::TimerEvent&) { runs.push_back(eng().now()); };
  }
  // A fresh registry for every engine the test makes.
  gameclock::Pacer& pacer() {
    // The registry is tied to one engine, so it is rebuilt on the first call after makeEngine has
    // replaced that engine. A speed set earlier goes with the old registry, which is why looping
    // tests set it again in each round.
    if (pacerEngine_ != engine_.get()) {
      pacer_ = std::make_unique<gameclock::Pacer>(eng());
      pacerEngine_ = engine_.get();
    }
    return *pacer_;
  }
  std::unique_ptr<gameclock::Pacer> pacer_;
  const engine::Engine* pacerEngine_ = nullptr;
  // Outlives makeEngine, so a test that loops over engines has to clear it for each case.
  std::vector<double> runs;
};

struct MidPeriodCase {
  const char* what;
  std::vector<double> pauses;  // clock readings of the pauses before the one resume
};

TEST_F(PacerTest, TimerPausedMidPeriodRunsTheRestAfterTheResume) {
  const MidPeriodCase cases[] = {
      {"paused once", {1400}},
      {"paused again before the resume", {1400, 2000}},
  };
  for (const auto& c : cases) {
    makeEngine();
    runs.clear();
    // Runs at 1000 and is next due at 2000. The pause at 1400 leaves 600 ms, so a resume at 3000
    // gives 3600, and the last run follows a full period later at 4600.
    auto timer = pacer().newTimer(1000, noteRuns(), 3);
    for (double at : c.pauses) {
      runUntil(at);
      pacer().pauseAllTimers();
      // Pausing an already paused timer must not charge it for the time it stood still: the pause
      // at 2000 still finds 600 left.
      EXPECT_DOUBLE_EQ(timer->remainingTime(), 600) << c.what << " at " << at;
    }
    runUntil(3000);
    pacer().resumeAllTimers();
    runUntil(6000);
    EXPECT_EQ(runs, (std::vector<double>{1000, 3600, 4600})) << c.what;
    EXPECT_EQ(timer->counter(), 3) << c.what;
    EXPECT_TRUE(timer->shouldRemove()) << c.what;
    pacer().pauseAllTimers();
    EXPECT_TRUE(pacer().timers().empty()) << c.what << ": the pass drops the finished timer";
  }
}

TEST_F(PacerTest, TimerWithoutACountRunsOnceAndIsDroppedByTheNextPass) {
  auto once = pacer().newTimer(500, noteRuns());
  // An explicit count of 0 means endless, unlike the omitted count above. Only the cancellation
  // keeps this one from running, and cancelling twice does no harm.
  auto cancelled = pacer().newTimer(500, noteRuns(), 0);
  cancelled->cancel();
  cancelled->cancel();
  runUntil(3000);
  EXPECT_EQ(runs, std::vector<double>{500});
  EXPECT_TRUE(once->shouldRemove());
  EXPECT_EQ(pacer().timers().size(), 2u) << "records leave only in a pass";
  pacer().resumeAllTimers();
  EXPECT_TRUE(pacer().timers().empty());
}

TEST_F(PacerTest, EndlessTimerRunsUntilCancelled) {
  // Declared ahead of the callback, which captures it by reference and needs it to cancel its own
  // timer.
  std::shared_ptr<gameclock::PausableTimer> timer;
  std::vector<std::string> names;
  timer = pacer().newTimer(
      1000,
      [&](engine::TimerEvent& event) {
        runs.push_back(eng().now());
        names.push_back(event.name);
        EXPECT_EQ(std::any_cast<int>(event.userData), 11);
        if (runs.size() == 4) timer->cancel();  // from inside its own run
      },
      0, "jack", 11);
  runUntil(1500);
  timer->resume();  // not paused: nothing happens
  // 500 ms of the second period are left here, so the resume at 5000 leads to runs at 5500, 6500
  // and 7500, the last of which cancels.
  pacer().pauseAllTimers();
  runUntil(5000);
  pacer().resumeAllTimers();
  runUntil(20000);
  EXPECT_EQ(runs, (std::vector<double>{1000, 5500, 6500, 7500}));
  EXPECT_EQ(names, std::vector<std::string>(4, "jack"));
  // For an endless timer the counter stays 0 even after four runs, so it does not tell how often
  // the timer ran.
  EXPECT_EQ(timer->counter(), 0);
  EXPECT_TRUE(timer->isInfinite());

  timer->pause();
  timer->resume();
  runUntil(25000);
  EXPECT_EQ(runs.size(), 4u) << "a cancelled timer never runs again";
}

TEST_F(PacerTest, SlowerSpeedStretchesTimersAndKeepsUnscaledRemainders) {
  pacer().setSpeed(2);
  auto timer = pacer().newTimer(1500, noteRuns(), 0);
  runUntil(7000);
  EXPECT_EQ(runs, (std::vector<double>{3000, 6000}));
  pacer().pauseAllTimers();  // 1000 ms of real time into the third interval
  // At speed 2, 1000 real ms use up 500 of the 1500, and the remainder is kept unscaled. Resumed
  // at 8000, the 1000 left stretch to 2000, hence the run at 10000 and the next 3000 later.
  EXPECT_DOUBLE_EQ(timer->remainingTime(), 1000);
  runUntil(8000);
  pacer().resumeAllTimers();
  runUntil(14000);
  EXPECT_EQ(runs, (std::vector<double>{3000, 6000, 10000, 13000}));
}

TEST_F(PacerTest, TimerPausedAfterItsIntervalRanOutRunsAtTheResume) {
  pacer().newTimer(1010, noteRuns(), 2);
  runUntil(1010);  // the interval ran out, the frame that handles it has not come yet
  ASSERT_TRUE(runs.empty());
  pacer().pauseAllTimers();
  EXPECT_DOUBLE_EQ(pacer().timers()[0]->remainingTime(), 0);
  runUntil(2000);
  pacer().resumeAllTimers();
  step();
  EXPECT_EQ(runs, std::vector<double>{2000});
  runUntil(4000);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_GE(runs[1], 3010) << "then a whole period";
  EXPECT_LT(runs[1], 3010 + engine::kFrameMs);
}

struct TransitionCase {
  const char* what;
  double speed;
  std::vector<double> pauses;
  // endsAt is resumeAt plus the unscaled remainder times the speed: at speed 2, a pause at 800 has
  // used 400 of 1000, and the other 600 take 1200, giving 3200.
  double resumeAt, endsAt;
};

TEST_F(PacerTest, TransitionPausedAndResumedEndsWhenItsTimeIsUsedUp) {
  const TransitionCase cases[] = {
      {"paused once", 1, {400}, 2000, 2600},
      {"paused again before the resume", 1, {400, 1000}, 2000, 2600},
      {"at speed 2", 2, {800}, 2000, 3200},
  };
  for (const auto& c : cases) {
    makeEngine();
    pacer().setSpeed(c.speed);
    auto jack = engine::Rect::create(0, 255, 20, 20);  // centre y 265
    eng().stage()->insert(jack);
    int completions = 0;
    engine::TweenParams params;
    params.time = 1000;
    params.y = 292;
    params.onComplete = [&] { ++completions; };
    auto transition = pacer().newTransition(jack, params);
    for (double at : c.pauses) {
      runUntil(at);
      pacer().pauseAllTransitions();
    }
    // The jack shows the last frame before the pause.
    const double stoppedAt = jack->y();
    // 400 of 1000 ms cover 0.4 of the 27 units, about 275.8. The tolerance is the distance moved
    // in one frame, since the position dates from the last frame drawn.
    EXPECT_NEAR(stoppedAt, 265 + 27 * 0.4, 27 * engine::kFrameMs / 1000 / c.speed + 1e-9) << c.what;
    runUntil(c.resumeAt);
    EXPECT_EQ(jack->y(), stoppedAt) << c.what << ": stays while paused";
    pacer().resumeAllTransitions();
    runUntil(c.endsAt);
    EXPECT_LT(jack->y(), 292) << c.what;
    EXPECT_GT(jack->y(), stoppedAt) << c.what;
    EXPECT_EQ(completions, 0) << c.what;
    step();
    EXPECT_EQ(jack->y(), 292) << c.what;
    EXPECT_EQ(completions, 1) << c.what;
    EXPECT_TRUE(transition->shouldRemove()) << c.what;
    runUntil(c.endsAt + 2000);
    EXPECT_EQ(completions, 1) << c.what;
    pacer().pauseAllTransitions();
    EXPECT_TRUE(pacer().transitions().empty()) << c.what << ": a completed transition is dropped, not paused";
  }
}

TEST_F(PacerTest, TransitionPausedAtItsEndCompletesAtTheResume) {
  auto box = engine::Rect::create(0, 0, 10, 10);
  eng().stage()->insert(box);
  int completions = 0;
  engine::TweenParams params;
  params.time = 1000;
  params.x = 100;
  params.onComplete = [&] { ++completions; };
  pacer().newTransition(box, params);
  // Timers run before tweens in a frame: this pause comes when the whole
  // time has passed but before the tween has seen it.
  eng().timers().after(1000, [&] { pacer().pauseAllTransitions(); });
  runUntil(1500);
  EXPECT_EQ(completions, 0);
  // No time is left to play, yet the resume must still bring the object to its target and report
  // completion once.
  pacer().resumeAllTransitions();
  step();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(box->x(), 100);
}

TEST_F(PacerTest, CancelledTransitionStaysWhereItStopped) {
  auto box = engine::Rect::create(0, 0, 10, 10);
  eng().stage()->insert(box);
  int completions = 0;
  engine::TweenParams params;
  params.time = 1000;
  params.x = 100;
  params.onComplete = [&] { ++completions; };
  auto transition = pacer().newTransition(box, params);
  runUntil(500);
  transition->pause();
  const double stoppedAt = box->x();
  transition->cancel();
  // Resuming after a cancel must not restart the movement, even though the transition was paused
  // with half its time left.
  transition->resume();
  runUntil(3000);
  EXPECT_EQ(box->x(), stoppedAt);
  EXPECT_EQ(completions, 0);
  pacer().resumeAllTransitions();
  EXPECT_TRUE(pacer().transitions().empty());
}

TEST_F(PacerTest, TransitionOfARemovedObjectIsDroppedByThePasses) {
  auto box = engine::Rect::create(0, 0, 10, 10);
  eng().stage()->insert(box);
  engine::TweenParams params;
  params.time = 1000;
  params.x = 100;
  auto transition = pacer().newTransition(box, params);
  runUntil(300);
  box->removeSelf();
  pacer().pauseAllTransitions();
  // Removing the object ends its transition without a cancel. The pause pass has already marked
  // the record as removable, and after the resume pass the registry is empty.
  EXPECT_TRUE(transition->shouldRemove());
  pacer().resumeAllTransitions();
  EXPECT_TRUE(pacer().transitions().empty());
}

}  // namespace
