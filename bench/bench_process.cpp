// What a fresh process costs: the cold start to the first drawn main menu
// frame (the process started, the window opened, the menu built, its
// pictures loaded and drawn), and the peak memory of a run that visits every
// built level. Both run the helper gorvanta_bench_probe; without a display
// its window is SDL's in-memory dummy.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_levels.h"
#include "session_player.h"

namespace {

namespace fs = std::filesystem;

// The helper's first line of output, read as soon as it is written.
std::string firstLine(const std::string& command) {
  std::string line;
  if (FILE* p = popen(command.c_str(), "r")) {
    std::array<char, 256> buf{};
    if (std::fgets(buf.data(), buf.size(), p)) line = buf.data();
    pclose(p);
  }
  return line;
}

std::string probe() { return GORVANTA_BENCH_PROBE; }

std::string headlessEnvironment() {
  const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  return display ? "SDL_AUDIODRIVER=dummy " : "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ";
}

void BM_ColdStartToFirstMenuFrame(benchmark::State& state) {
  const fs::path data = solver::scratchRoot() / ("gorvanta-bench-cold-" + std::to_string(::getpid()));
  for (auto _ : state) {
    fs::remove_all(data);
    const std::string cmd = headlessEnvironment() + probe() + " cold-start " + data.string() + " 2>/dev/null";
    const double s = bench::seconds([&] {
      if (firstLine(cmd).rfind("drawn", 0) != 0) state.SkipWithError("the helper drew no frame");
    });
    state.SetIterationTime(s);
  }
  fs::remove_all(data);
}
BENCHMARK(BM_ColdStartToFirstMenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PeakMemoryVisitingEveryLevel(benchmark::State& state) {
  long kb = 0;
  for (auto _ : state) kb = std::atol(firstLine(probe() + " every-level 2>/dev/null").c_str());
  state.counters["peak_MB"] = static_cast<double>(kb) / 1024.0;
  state.counters["levels"] = static_cast<double>(bench::builtLevels().size());
}
BENCHMARK(BM_PeakMemoryVisitingEveryLevel)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
