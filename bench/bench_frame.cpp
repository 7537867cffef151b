// The cost of one frame of level 1 while a blast is on: the potato of the
// level's winning shot has exploded by the figure and its animation plays.
// Three measures: the whole game frame (input, timers, tweens, physics with
// the collision rules, blast timers, sprites, scenes), the physics world's
// step alone, and drawing the stage into an offscreen picture.
#include <benchmark/benchmark.h>
#include <unistd.h>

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
// (untimed) whenever the animation has ended.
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

void BM_PhysicsStepDuringBlast(benchmark::State& state) {
  duringBlasts(state, [](BlastingLevel& level, benchmark::State& s) {
    level.engine().physics().world().Step(1.0f / 60.0f, 8, 3);
    // The rest of the frame keeps the blast going; it is not measured here.
    s.PauseTiming();
    level.session().frame();
    s.ResumeTiming();
  });
}
BENCHMARK(BM_PhysicsStepDuringBlast)->Unit(benchmark::kMicrosecond);

void BM_DrawDuringBlast(benchmark::State& state) {
  auto renderer = engine::Renderer::offscreen(1);
  duringBlasts(state, [&](BlastingLevel& level, benchmark::State& s) {
    renderer->draw(level.engine().stage());
    s.PauseTiming();
    level.session().frame();
    s.ResumeTiming();
  });
}
BENCHMARK(BM_DrawDuringBlast)->Unit(benchmark::kMicrosecond);

}  // namespace
