// Drawing one frame of every level, with the software renderer of the
// offscreen pictures and with the renderer the window uses, at the stage's
// 480 x 320 and at the window's first 960 x 640, against the floor of one
// copy of a full-stage picture onto the same output in the same run. The
// level plays its stored winning shots meanwhile (untimed), so the frames
// drawn are those of a real play: aiming, flight, blast, outcome and the way
// into the next level. p99_us is the 99th percentile of the frames drawn.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

#include "bench_levels.h"
#include "engine/assets.h"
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

// A full-stage picture with no transparency, the level's background, in
// the output's own pixel format: the cheapest full-stage copy there is.
SDL_Texture* floorPicture(SDL_Renderer* r, Uint32 format, int level, Size size) {
  const std::string file = engine::assetPathForScale("level" + std::to_string(level) + ".png", size.w / 480.0);
  SDL_Surface* image = IMG_Load(file.c_str());
  if (!image) return nullptr;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(image, format, 0);
  SDL_FreeSurface(image);
  if (!converted) return nullptr;
  SDL_Texture* t = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STATIC, size.w, size.h);
  if (t) {
    SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, size.w, size.h, 32, format);
    SDL_BlitScaled(converted, nullptr, sized, nullptr);
    SDL_UpdateTexture(t, nullptr, sized->pixels, sized->pitch);
    SDL_FreeSurface(sized);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
  }
  SDL_FreeSurface(converted);
  return t;
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

void drawAgainstFloor(benchmark::State& state, int level, Kind kind, Size size) {
  std::unique_ptr<engine::Renderer> own;
  engine::Renderer* renderer = nullptr;
  if (kind == Kind::Software) {
    own = softwareRenderer(size);
    renderer = own.get();
  } else {
    renderer = &windowRenderer();
    SDL_SetWindowSize(renderer->sdlWindow(), size.w, size.h);
  }
  SDL_Renderer* sdl = renderer->sdlRenderer();
  const Uint32 format = kind == Kind::Window ? SDL_GetWindowPixelFormat(renderer->sdlWindow())
                                             : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
  SDL_Texture* picture = floorPicture(sdl, format, level, size);
  if (!picture) return state.SkipWithError("no background picture");
  const std::string script = bench::storedSolution(level);
  const double end = engine::parseScriptText(script).back().time - 1;
  auto run = std::make_unique<bench::LevelRun>(level, script);
  const engine::Renderer::Stats before = renderer->stats();
  double drawn = 0, copied = 0;
  std::vector<double> frames;
  for (auto _ : state) {
    if (run->engine().now() > end) run = std::make_unique<bench::LevelRun>(level, script);
    run->session().frame();
    const double d = bench::seconds([&] {
      renderer->draw(run->engine().stage());
      renderer->present();
    });
    const double c = bench::seconds([&] {
      SDL_RenderCopy(sdl, picture, nullptr, nullptr);
      renderer->present();
    });
    state.SetIterationTime(d);
    drawn += d;
    copied += c;
    frames.push_back(d);
  }
  SDL_DestroyTexture(picture);
  const double n = static_cast<double>(state.iterations());
  state.counters["draw_us"] = 1e6 * drawn / n;
  state.counters["floor_us"] = 1e6 * copied / n;
  state.counters["draw/floor"] = drawn / copied;
  state.counters["p99_us"] = 1e6 * percentile(frames, 0.99);
  const engine::Renderer::Stats& after = renderer->stats();
  const double f = static_cast<double>(after.frames - before.frames);
  state.counters["layered"] = static_cast<double>(after.layered - before.layered) / f;
  state.counters["one_by_one"] = static_cast<double>(after.drawn - before.drawn) / f;
  state.counters["redraws%"] = 100.0 * static_cast<double>(after.layerRedraws - before.layerRedraws) / f;
}

const bool registered = [] {
  const std::pair<Kind, const char*> kinds[] = {{Kind::Software, "software"}, {Kind::Window, "window"}};
  for (const auto& [kind, name] : kinds)
    for (Size size : {Size{480, 320}, Size{960, 640}}) {
      const std::string family =
          std::string("Draw/") + name + "/" + std::to_string(size.w) + "x" + std::to_string(size.h);
      const Kind k = kind;
      bench::registerPerLevel(
          family, [k, size](benchmark::State& s, int level) { drawAgainstFloor(s, level, k, size); },
          [](benchmark::internal::Benchmark* b) { b->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.3); });
    }
  return true;
}();

}  // namespace
