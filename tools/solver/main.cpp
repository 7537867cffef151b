// gorvanta-solver --level N [--jobs J] [--out FILE] [--source DIR]
//
// Finds a sequence of shots that wins a level within its shot allowance,
// from nothing but the level's data: a beam search shot after shot (see
// beam_search.h). Every candidate is played from a fresh start of the level
// by worker processes, one a core, that each play candidate after
// candidate. Writes the first win found as an input script whose header
// holds its par (the fewest shots a win was found in) and how hard the
// search looked for fewer, and ends with one line of the results table.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "beam_search.h"
#include "level_traits.h"
#include "playout.h"
#include "session_player.h"
#include "solution_file.h"
#include "worker_pool.h"

namespace fs = std::filesystem;

namespace {

struct Options {
  int level = 0;
  std::string out;
  std::string source = GORVANTA_SOURCE_DIR;
  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
};

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i], v = argv[i + 1];
    if (a == "--level")
      o.level = std::stoi(v);
    else if (a == "--jobs")
      o.jobs = static_cast<unsigned>(std::max(1, std::stoi(v)));
    else if (a == "--out")
      o.out = v;
    else if (a == "--source")
      o.source = v;
    else
      return false;
  }
  if (o.out.empty()) o.out = o.source + "/levels/solutions/level" + std::to_string(o.level) + ".txt";
  return o.level >= 1 && o.level <= 40 && (argc % 2) == 1;
}

void writeSolution(const Options& o, const solver::SearchResult& r) {
  fs::create_directories(fs::path(o.out).parent_path());
  std::ofstream(o.out) << solver::solutionFile(o.level, r);
}

// The par stored beside the level's solution in the tree, as text.
std::string storedPar(const Options& o) {
  std::ifstream in(o.source + "/levels/solutions/level" + std::to_string(o.level) + ".txt");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto par = solver::readPar(text);
  return par ? std::to_string(*par) : "-";
}

// One row of the results table: level, shots allowed, par found and the
// one stored, time to the first win, candidates in all and a second, in
// all and per worker.
void printRow(const Options& o, const solver::LevelTraits& level, const solver::SearchResult& r, double seconds) {
  const double rate = static_cast<double>(r.candidates) / seconds;
  const std::string par = r.solution ? std::to_string(r.solution->size()) : "none";
  std::printf("| %d | %d | %s | %s | %.1f s | %zu | %.0f | %.0f | %s |\n", o.level, level.shots, par.c_str(),
              storedPar(o).c_str(), r.solution ? r.firstWinSeconds : seconds, r.candidates, rate, rate / o.jobs,
              r.solution ? solver::searchedForFewer(r).c_str() : "no win found");
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) {
    std::fprintf(stderr, "usage: gorvanta-solver --level N [--jobs J] [--out FILE] [--source DIR]\n");
    return 2;
  }
  const auto started = std::chrono::steady_clock::now();
  const solver::LevelTraits level = solver::readTraits(o.source, o.level);
  // On a countdown the shots come closer together, so that they all go well
  // inside its time.
  if (level.countdown) solver::setShotSpacingMs(6000);
  solver::SearchResult found;
  {
    const fs::path work = solver::scratchRoot() / ("gorvanta-solver-" + std::to_string(::getpid()));
    solver::WorkerPool workers(o.level, o.jobs, work);
    found = solver::beamSearch(workers, level, stdout);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (found.solution) writeSolution(o, found);
  std::printf("level %d: %s; %zu candidates in %.1f s on %u workers\n", o.level,
              found.solution ? ("won with " + std::to_string(found.solution->size()) + " of " +
                                std::to_string(level.shots) + " shots; wrote " + o.out)
                                   .c_str()
                             : "no winning sequence",
              found.candidates, seconds, o.jobs);
  printRow(o, level, found, seconds);
  return found.solution ? 0 : 1;
}
