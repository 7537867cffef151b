// Drawing one frame of every level, with the software renderer of the
// offscreen pictures and with the renderer the window uses, at the stage's
// 480 x 320 and at the window's first 960 x 640, against the floor of one
// copy of a full-stage picture onto the same output in the same run. The
// level plays its stored winning shots meanwhile (untimed), so the frames
// drawn are those of a real play: aiming, flight, blast, outcome and the way
// into the next level. p99_us is the 99th percentile of the frames drawn.
// Draw/ draws each frame on the one before, as the game does; DrawAllOver/
// draws each all over, the cost where nothing of the last frame is left.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

#include "bench_levels.h"
#include "engine/renderer.h"

namespace {

enum class Kind { Software, Window };

struct Size {
  int w, h;
};

// The window's renderer, made once for the run; without a display SDL's
// dummy video driver gives it a window surface in memory.
engine::Renderer& windowRenderer() {
  static std::unique_ptr<engine::Renderer> r = [] {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    return engine::Renderer::window("Gorvanta benchmark", engine::WindowGeometry{}, false);
  }();
  return *r;
}

std::unique_ptr<engine::Renderer> softwareRenderer(Size size) { return engine::Renderer::offscreen(size.w / 480); }

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// What a frame is drawn from: the frame before, where only what changed is
// drawn again, or nothing, where every frame is drawn all over (as after
// the window was uncovered).
enum class From { Before, Nothing };

void drawAgainstFloor(benchmark::State& state, int level, Kind kind, Size size, From from) {
  std::unique_ptr<engine::Renderer> own;
  engine::Renderer* renderer = nullptr;
  if (kind == Kind::Software) {
    own = softwareRenderer(size);
    renderer = own.get();
  } else {
    renderer = &windowRenderer();
    SDL_SetWindowSize(renderer->sdlWindow(), size.w, size.h);
  }
  // The floor: the level's background, which has no transparency, copied
  // over the whole output.
  const std::string picture = "level" + std::to_string(level) + ".png";
  const std::string script = bench::storedSolution(level);
  const double end = engine::parseScriptText(script).back().time - 1;
  // Timed first, on its own: a copy over the output between two frames
  // would leave nothing of the frame before to draw on.
  double copied = 0;
  constexpr int kCopies = 400;
  for (int i = 0; i < kCopies; ++i)
    copied += bench::seconds([&] {
      renderer->cover(picture);
      renderer->present();
    });
  copied /= kCopies;
  auto run = std::make_unique<bench::LevelRun>(level, script);
  const engine::Renderer::Stats before = renderer->stats();
  double drawn = 0;
  std::vector<double> frames;
  std::weak_ptr<engine::Group> shown;
  for (auto _ : state) {
    if (run->engine().now() > end) run = std::make_unique<bench::LevelRun>(level, script);
    run->session().frame();
    // As the window does, a new scene's pictures are loaded before its
    // first frame is drawn.
    if (run->engine().scenes().currentGroup() != shown.lock()) {
      shown = run->engine().scenes().currentGroup();
      renderer->preload(run->engine().stage(), run->engine().laterSheets());
    }
    if (from == From::Nothing) renderer->invalidate();
    const double d = bench::seconds([&] {
      renderer->draw(run->engine().stage());
      renderer->present();
    });
    state.SetIterationTime(d);
    drawn += d;
    frames.push_back(d);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["draw_us"] = 1e6 * drawn / n;
  state.counters["floor_us"] = 1e6 * copied;
  state.counters["draw/floor"] = drawn / n / copied;
  state.counters["p99_us"] = 1e6 * percentile(frames, 0.99);
  const engine::Renderer::Stats& after = renderer->stats();
  const double f = static_cast<double>(after.frames - before.frames);
  state.counters["layered"] = static_cast<double>(after.layered - before.layered) / f;
  state.counters["one_by_one"] = static_cast<double>(after.drawn - before.drawn) / f;
  state.counters["redraws%"] = 100.0 * static_cast<double>(after.layerRedraws - before.layerRedraws) / f;
}

const bool registered = [] {
  const std::pair<From, const char*> froms[] = {{From::Before, "Draw"}, {From::Nothing, "DrawAllOver"}};
  const std::pair<Kind, const char*> kinds[] = {{Kind::Software, "software"}, {Kind::Window, "window"}};
  for (const auto& [from, prefix] : froms)
    for (const auto& [kind, name] : kinds)
      for (Size size : {Size{480, 320}, Size{960, 640}}) {
        const std::string family =
            std::string(prefix) + "/" + name + "/" + std::to_string(size.w) + "x" + std::to_string(size.h);
        const Kind k = kind;
        const From f = from;
        bench::registerPerLevel(
            family, [k, size, f](benchmark::State& s, int level) { drawAgainstFloor(s, level, k, size, f); },
            [](benchmark::internal::Benchmark* b) { b->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.3); });
      }
  return true;
}();

}  // namespace
