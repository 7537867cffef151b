// The benchmark's helper for what only a fresh process shows:
//   gorvanta_bench_probe cold-start   opens the window as the game does,
//                                     draws the first main menu frame and
//                                     prints "drawn" at once;
//   gorvanta_bench_probe every-level  plays each built level for a few
//                                     seconds, drawing every frame, and
//                                     prints the peak resident size in KB.
#include <SDL.h>
#include <SDL_image.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/game_hooks.h"
#include "bench_levels.h"
#include "engine/renderer.h"

namespace {

namespace fs = std::filesystem;

int coldStart(const fs::path& data) {
  SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  IMG_Init(IMG_INIT_PNG);
  auto renderer = engine::Renderer::window("Gorvanta", engine::WindowGeometry{}, false);
  engine::Engine engine(engine::EngineConfig{true, false, data.string(), ""});
  app::gameHooks().boot(engine, "");
  engine.scenes().update();
  engine.frame();
  renderer->preload(engine.stage());
  renderer->draw(engine.stage());
  renderer->present();
  std::printf("drawn\n");
  std::fflush(stdout);
  std::_Exit(0);  // the time to tear down is not part of it
}

constexpr double kSecondsPerLevel = 4;

int everyLevel() {
  SDL_Init(0);
  IMG_Init(IMG_INIT_PNG);
  const auto levels = bench::builtLevels();
  if (levels.empty()) return 1;
  bench::LevelRun run(levels.front());
  auto renderer = engine::Renderer::offscreen(1);
  for (int level : levels) {
    if (level != levels.front()) run.engine().scenes().gotoScene("level" + std::to_string(level));
    const double until = run.engine().now() + 1000 * kSecondsPerLevel;
    while (run.engine().now() < until) {
      run.session().frame();
      renderer->draw(run.engine().stage());
    }
  }
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  std::printf("%ld\n", use.ru_maxrss);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  if (what == "cold-start" && argc > 2) return coldStart(argv[2]);
  if (what == "every-level") return everyLevel();
  std::fprintf(stderr, "usage: gorvanta_bench_probe cold-start DATA_DIR | every-level\n");
  return 2;
}
