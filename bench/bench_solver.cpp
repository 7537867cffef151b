// The solver's candidates per second on one core, three ways in the same
// run: a worker's in-process session as the search plays and reads it (a
// fresh start of the level for every candidate, in a process that lives
// on, ended once the last shot has come to rest), the same session played
// to the script's end and read whole as before, and a fresh game process
// per candidate. Each iteration
// plays the same candidate every way. SolverCandidates plays a few single
// shots; SolverDeepCandidates, like the search's deeper candidates, the
// level's stored winning shots and all of them but the last.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "bench_levels.h"
#include "session_player.h"
#include "solution_file.h"

namespace {

namespace fs = std::filesystem;

// A few single shots across the range the solver's grid covers.
const std::vector<std::vector<solver::Shot>> kSingleShots = {
    {{-30, 1.4}}, {{-60, 2.2}}, {{-10, 0.8}}, {{-85, 3.0}}, {{15, 1.6}}};

std::vector<std::vector<solver::Shot>> deepCandidates(int level) {
  std::vector<std::vector<solver::Shot>> c;
  const std::vector<solver::Shot> stored = solver::readShots(bench::storedSolution(level));
  if (!stored.empty()) c.push_back(stored);
  if (stored.size() > 1) c.emplace_back(stored.begin(), stored.end() - 1);
  return c;
}

void candidatesPerSecond(benchmark::State& state, int level, const std::vector<std::vector<solver::Shot>>& candidates) {
  const fs::path work = solver::scratchRoot() / ("gorvanta-bench-solver-" + std::to_string(::getpid()));
  solver::SessionPlayer session(level, work / "session");
  double atRest = 0, toQuit = 0, inProcess = 0;
  size_t next = 0;
  for (auto _ : state) {
    const auto& shots = candidates[next++ % candidates.size()];
    // The way played second runs faster, on what the first left in the
    // caches: the two take turns at going first.
    const auto now = [&] { return bench::seconds([&] { benchmark::DoNotOptimize(session.playout(shots)); }); };
    const auto before = [&] {
      return bench::seconds([&] {
        benchmark::DoNotOptimize(
            solver::readPlayout(session.play(shots, solver::SessionPlayer::Ending::AtQuit, false), level));
      });
    };
    double s = 0, q = 0;
    if (next % 2 == 0) {
      s = now();
      q = before();
    } else {
      q = before();
      s = now();
    }
    const double p = bench::seconds(
        [&] { benchmark::DoNotOptimize(solver::playInFreshProcess(GORVANTA_BINARY, level, shots, work / "fresh")); });
    state.SetIterationTime(s);
    atRest += s;
    toQuit += q;
    inProcess += p;
  }
  fs::remove_all(work);
  const double n = static_cast<double>(state.iterations());
  state.counters["session/s"] = n / atRest;
  state.counters["toQuit/s"] = n / toQuit;
  state.counters["process/s"] = n / inProcess;
  state.counters["session/toQuit"] = toQuit / atRest;
  state.counters["session/process"] = inProcess / atRest;
}

const bool registered = [] {
  const auto setup = [](benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
  };
  bench::registerPerLevel(
      "SolverCandidates", [](benchmark::State& s, int level) { candidatesPerSecond(s, level, kSingleShots); }, setup);
  bench::registerPerLevel(
      "SolverDeepCandidates",
      [](benchmark::State& s, int level) { candidatesPerSecond(s, level, deepCandidates(level)); }, setup);
  return true;
}();

}  // namespace
