// What the benchmarks share: the levels that exist (so levels that land
// later are measured without a change here), their stored winning shots,
// and a level played headless from a fresh start.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/headless.h"

namespace bench {

// The levels with data, in order.
std::vector<int> builtLevels();
// The stored winning script of a level ("" when it has none).
std::string storedSolution(int level);

// A level from a fresh start, headless, with a documents folder of its own
// in memory where the system has one: winning a level saves the progress,
// and on a disk that save's wait for the file to be written would be all
// that is measured of that frame.
class LevelRun {
 public:
  explicit LevelRun(int level, const std::string& script = "");
  ~LevelRun();
  LevelRun(const LevelRun&) = delete;
  LevelRun& operator=(const LevelRun&) = delete;

  engine::HeadlessSession& session() { return *session_; }
  engine::Engine& engine() { return session_->engine(); }
  // Plays frames up to virtual time ms.
  void runTo(double ms) { session_->runUntil(ms); }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<engine::HeadlessSession> session_;
};

// Registers family/levelN for every built level; body gets the level.
template <typename Body>
void registerPerLevel(const std::string& family, Body body, void (*setup)(benchmark::internal::Benchmark*)) {
  for (int level : builtLevels())
    setup(benchmark::RegisterBenchmark((family + "/level" + std::to_string(level)).c_str(),
                                       [body, level](benchmark::State& state) { body(state, level); }));
}

// Seconds that measured took.
template <typename Measured>
double seconds(Measured&& measured) {
  const auto start = std::chrono::steady_clock::now();
  measured();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace bench
