// The game frame of every level against a bare Box2D step of the same
// world, in the same run: each iteration times one whole game frame (script,
// input, timers, tweens, physics with the collision rules, sprites, scene
// switches) and then one step of a bare copy of that level's world, made
// from the game's own world and kept in step with it. The counters give both
// times and their ratio.
//   standing: the level from a fresh start, figures in place, no shot;
//   replay:   the level's stored winning shots played from the start.
#include <benchmark/benchmark.h>

#include "bare_world.h"
#include "bench_levels.h"

namespace {

// The bare copy is made again this often so that it stays the game's world
// (potatoes come and go, blasts remove figures) ...
constexpr int kFramesPerCopy = 30;
// ... and is stepped this often untimed after each copy, so that it has
// found its contacts as the game's world has.
constexpr int kWarmUpSteps = 3;
// Figures get their bodies one second in.
constexpr double kStandingFromMs = 1050;
constexpr double kStandingForMs = 10000;

struct Totals {
  double frame = 0, step = 0;
  double bodies = 0, awake = 0;
  int64_t frames = 0;
};

void report(benchmark::State& state, const Totals& t) {
  if (t.frames == 0) return;
  const double n = static_cast<double>(t.frames);
  state.counters["frame_us"] = 1e6 * t.frame / n;
  state.counters["step_us"] = 1e6 * t.step / n;
  state.counters["frame/step"] = t.frame / t.step;
  state.counters["bodies"] = t.bodies / n;
  state.counters["awake"] = t.awake / n;
}

void gameFrameAgainstBareStep(benchmark::State& state, int level, const std::string& script, double until) {
  std::unique_ptr<bench::LevelRun> run;
  std::unique_ptr<b2World> bare;
  int sinceCopy = 0;
  Totals t;
  for (auto _ : state) {
    if (!run || run->engine().now() > until) {
      run = std::make_unique<bench::LevelRun>(level, script);
      run->runTo(kStandingFromMs);
      bare.reset();
    }
    if (!bare || sinceCopy == kFramesPerCopy) {
      bare = bench::copyOfWorld(engine::internal::rawWorld(run->engine().physics()));
      for (int i = 0; i < kWarmUpSteps; ++i) {
        run->session().frame();
        bench::bareStep(*bare);
      }
      sinceCopy = 0;
    }
    const double frame = bench::seconds([&] { run->session().frame(); });
    const double step = bench::seconds([&] { bench::bareStep(*bare); });
    ++sinceCopy;
    state.SetIterationTime(frame);
    t.frame += frame;
    t.step += step;
    t.bodies += bench::bodies(*bare);
    t.awake += bench::awakeBodies(*bare);
    ++t.frames;
  }
  report(state, t);
}

void setup(benchmark::internal::Benchmark* b) { b->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.3); }

// The last command of a stored solution is its quit; the replay ends there.
double endOf(const std::string& script) {
  auto commands = engine::parseScriptText(script);
  return commands.empty() ? 0 : commands.back().time - 1;
}

const bool registered = [] {
  bench::registerPerLevel(
      "GameFrame/standing",
      [](benchmark::State& s, int level) { gameFrameAgainstBareStep(s, level, "", kStandingFromMs + kStandingForMs); },
      setup);
  bench::registerPerLevel(
      "GameFrame/replay",
      [](benchmark::State& s, int level) {
        const std::string script = bench::storedSolution(level);
        if (script.empty()) return s.SkipWithError("no stored solution");
        gameFrameAgainstBareStep(s, level, script, endOf(script));
      },
      setup);
  return true;
}();

}  // namespace
