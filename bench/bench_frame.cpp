// The cost of one frame of level 1 while a blast is on: the potato of the
// level's winning shot has exploded by the figure and its animation plays.
// Three measures: the whole game frame (input, timers, tweens, physics with
// the collision rules, blast timers, sprites, scenes), the physics world's
// step alone, and drawing the stage into an offscreen picture.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "app/game_hooks.h"
#include "engine/headless.h"
#include "engine/renderer.h"
#include "rules/rules_module.h"

namespace {

namespace fs = std::filesystem;

// Level 1 from a fresh start, played up to the first frame of the blast of
// its winning shot.
class BlastingLevel {
 public:
  BlastingLevel() {
    dir_ = fs::temp_directory_path() / ("gorvanta-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    engine::RuntimeOptions o;
    o.headless = true;
    o.scene = "level1";
    o.dataDir = dir_.string();
    o.assets = GORVANTA_ASSET_DIR;
    session_ = std::make_unique<engine::HeadlessSession>(o, app::gameHooks());
    session_->queue("1100 shot -30 1.4\n");
    while (!blasting() && session_->engine().now() < 10000) session_->frame();
    if (!blasting()) throw std::runtime_error("level 1's winning shot made no blast");
  }
  ~BlastingLevel() {
    session_.reset();
    fs::remove_all(dir_);
  }
  // The explosion's animation still plays.
  bool blasting() {
    auto* e = rules::rulesModule().currentExplosion.get();
    return e && e->playing();
  }
  engine::HeadlessSession& session() { return *session_; }
  engine::Engine& engine() { return session_->engine(); }

 private:
  fs::path dir_;
  std::unique_ptr<engine::HeadlessSession> session_;
};

// Runs body once per iteration while a blast is on, starting a new level
// whenever the animation has ended (untimed, or outside the manual time).
template <typename Body>
void duringBlasts(benchmark::State& state, Body body) {
  auto level = std::make_unique<BlastingLevel>();
  for (auto _ : state) {
    if (!level->blasting()) {
      state.PauseTiming();
      level = std::make_unique<BlastingLevel>();
      state.ResumeTiming();
    }
    body(*level, state);
  }
}

void BM_GameFrameDuringBlast(benchmark::State& state) {
  duringBlasts(state, [](BlastingLevel& level, benchmark::State&) { level.session().frame(); });
}
BENCHMARK(BM_GameFrameDuringBlast)->Unit(benchmark::kMicrosecond);

// Times only what is measured; the rest of the frame keeps the blast going.
template <typename Measured>
double seconds(Measured measured) {
  const auto start = std::chrono::steady_clock::now();
  measured();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_PhysicsStepDuringBlast(benchmark::State& state) {
  duringBlasts(state, [](BlastingLevel& level, benchmark::State& s) {
    s.SetIterationTime(seconds([&] { level.engine().physics().world().Step(1.0f / 60.0f, 8, 3); }));
    level.session().frame();
  });
}
BENCHMARK(BM_PhysicsStepDuringBlast)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_DrawDuringBlast(benchmark::State& state) {
  auto renderer = engine::Renderer::offscreen(1);
  duringBlasts(state, [&](BlastingLevel& level, benchmark::State& s) {
    s.SetIterationTime(seconds([&] { renderer->draw(level.engine().stage()); }));
    level.session().frame();
  });
}
BENCHMARK(BM_DrawDuringBlast)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
