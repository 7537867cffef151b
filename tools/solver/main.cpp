// gorvanta-solver --level N [--jobs J] [--out FILE] [--source DIR]
// gorvanta-solver --level N --par-only [--within S] [--jobs J] [--out FILE] [--source DIR]
// gorvanta-solver --level-file FILE [--jobs J] [--out FILE]
//
// Finds a sequence of shots that wins a level within its shot allowance,
// from nothing but the level's data: a beam search shot after shot (see
// beam_search.h). Every candidate is played from a fresh start of the level
// by worker processes, one a core, that each play candidate after
// candidate. Writes the first win found as an input script whose header
// holds its par (the fewest shots a win was found in) and how hard the
// search looked for fewer, and ends with one line of the results table.
//
// With --par-only it starts from the solution already in FILE (default: the
// level's stored one): it replays it, searches for a win in fewer shots
// (every single shot of the grid at least; deeper only while under S
// seconds, default 180), and rewrites FILE in place with its par line, the
// solution kept unless a shorter win was found and replayed.
//
// With --level-file it proves the level of any level file winnable, played
// in the frame the file gives (or its catalogue row), its pictures painted
// as the game paints them; the solution goes beside the file (level41.json:
// level41.solution.txt) unless --out says where.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "app/level_file_play.h"
#include "beam_search.h"
#include "level_traits.h"
#include "levels/reader/level_file.h"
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
  bool parOnly = false;
  double within = 180;
  std::string levelFile;
};

const char* const kUsage =
    "usage: gorvanta-solver --level N [--par-only [--within S]] [--jobs J] [--out FILE] [--source DIR]\n"
    "       gorvanta-solver --level-file FILE [--jobs J] [--out FILE]\n"
    "  --level N          a level of the game, its data read from the source tree DIR\n"
    "  --level-file FILE  the level of any level file, in the frame it gives (see levels/GUIDE.md);\n"
    "                     the solution goes to FILE's name with .solution.txt for .json, unless --out\n"
    "  --par-only         replay the stored solution and look for a shorter win within S seconds\n"
    "  --jobs J           worker processes (default: one a core)\n"
    "  --out FILE         where the solution goes (default: DIR/levels/solutions/levelN.txt)\n";

// Where the solution of a level file goes by default.
std::string besideFile(const std::string& levelFile) {
  fs::path p(levelFile);
  if (p.extension() == ".json") p.replace_extension();
  return p.string() + ".solution.txt";
}

bool parse(int argc, char** argv, Options& o) {
  try {
    for (int i = 1; i < argc; ++i) {
      const std::string a = argv[i];
      if (a == "--par-only") {
        o.parOnly = true;
        continue;
      }
      if (i + 1 >= argc) return false;
      const std::string v = argv[++i];
      if (a == "--level")
        o.level = std::stoi(v);
      else if (a == "--level-file")
        o.levelFile = v;
      else if (a == "--jobs")
        o.jobs = static_cast<unsigned>(std::max(1, std::stoi(v)));
      else if (a == "--out")
        o.out = v;
      else if (a == "--source")
        o.source = v;
      else if (a == "--within")
        o.within = std::stod(v);
      else
        return false;
    }
  } catch (const std::exception&) {
    return false;
  }
  if (!o.levelFile.empty()) {
    if (o.out.empty()) o.out = besideFile(o.levelFile);
    return o.level == 0 && !o.parOnly;
  }
  if (o.out.empty()) o.out = o.source + "/levels/solutions/level" + std::to_string(o.level) + ".txt";
  try {
    const auto rows = levels::readCatalogue(o.source + "/levels/data/catalogue.json");
    return o.level >= 1 && o.level <= static_cast<int>(rows.size());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gorvanta-solver: %s\n", e.what());
    return false;
  }
}

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeSolution(const Options& o, const solver::SearchResult& r) {
  fs::create_directories(fs::path(o.out).parent_path());
  std::ofstream(o.out) << solver::solutionFile(o.level, r);
}

// The par stored beside the level's solution in the tree, as text.
std::string storedPar(const Options& o) {
  if (!o.levelFile.empty()) return "-";
  const auto par = solver::readPar(readFile(o.source + "/levels/solutions/level" + std::to_string(o.level) + ".txt"));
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
              r.solution ? solver::searchedForFewer(r, r.solution->size()).c_str() : "no win found");
}

// Whether the game, playing shots as a script to its end, wins the level
// with every one of them fired.
bool winsWhole(solver::WorkerPool& pool, int level, const std::vector<solver::Shot>& shots) {
  const solver::Playout p = solver::readPlayout(pool.eventLogs({shots}).front(), level);
  return p.won && p.shotsFired == static_cast<int>(shots.size());
}

// --par-only: the stored solution kept, or replaced by a shorter win, with
// its par line. 0 when the file was written, 1 when neither the stored
// solution nor the search won.
int settlePar(const Options& o, const solver::LevelTraits& level) {
  const auto started = std::chrono::steady_clock::now();
  const std::string stored = readFile(o.out);
  const std::vector<solver::Shot> shots = solver::readShots(stored);
  const fs::path work = solver::scratchRoot() / ("gorvanta-solver-" + std::to_string(::getpid()));
  solver::WorkerPool pool(o.level, o.jobs, work);
  const bool storedWins = !shots.empty() && winsWhole(pool, o.level, shots);
  if (!storedWins) std::printf("level %d: the solution in %s does not win; searching afresh\n", o.level, o.out.c_str());
  solver::SearchResult found;
  if (!storedWins || shots.size() > 1) {
    solver::SearchLimits limits;
    limits.maxShots = storedWins ? static_cast<int>(shots.size()) - 1 : 0;
    limits.deeperWithinSeconds = o.within;
    found = solver::beamSearch(pool, level, stdout, limits);
  }
  // A win the search found is written only once the game has won with it
  // as its file says.
  if (found.solution && !winsWhole(pool, o.level, solver::readShots(solver::solutionFile(o.level, found)))) {
    std::printf("level %d: the search's win did not replay; it is dropped\n", o.level);
    found.solution.reset();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::string text;
  size_t par = 0;
  if (found.solution) {
    text = solver::solutionFile(o.level, found);
    par = found.solution->size();
  } else if (storedWins) {
    par = shots.size();
    text = solver::withPar(stored, par, solver::searchedForFewer(found, par));
  } else {
    std::printf("level %d: no win, %s left as it was (%.1f s)\n", o.level, o.out.c_str(), seconds);
    return 1;
  }
  std::ofstream(o.out) << text;
  std::printf("level %d: par %zu, %s (stored %zu); %zu candidates in %.1f s on %u workers\n", o.level, par,
              found.solution ? "a new solution" : "the stored solution kept", shots.size(), found.candidates, seconds,
              o.jobs);
  std::printf("| %d | %d | %zu | %zu | %.1f s | %zu | %s |\n", o.level, level.shots, par, shots.size(), seconds,
              found.candidates, solver::searchedForFewer(found, par).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (!parse(argc, argv, o)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  solver::LevelTraits level;
  if (!o.levelFile.empty()) {
    // Opened before the workers start, so that every one of them plays it.
    try {
      app::openLevelFile(o.levelFile, false);
      const levels::LevelFile file = levels::readLevelFile(o.levelFile);
      level = solver::traitsOf(file.row, file.data);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "gorvanta-solver: --level-file: %s\n", e.what());
      return 2;
    }
    o.level = app::levelFileNumber();
  } else {
    level = solver::readTraits(o.source, o.level);
  }
  if (o.parOnly) {
    if (level.countdown) solver::setShotSpacingMs(6000);
    return settlePar(o, level);
  }
  const auto started = std::chrono::steady_clock::now();
  // On a countdown the shots come closer together, so that they all go well
  // inside its time.
  if (level.countdown) solver::setShotSpacingMs(6000);
  solver::SearchResult found;
  {
    const fs::path work = solver::scratchRoot() / ("gorvanta-solver-" + std::to_string(::getpid()));
    solver::WorkerPool workers(o.level, o.jobs, work);
    found = solver::beamSearch(workers, level, stdout);
    if (found.solution && !winsWhole(workers, o.level, solver::readShots(solver::solutionFile(o.level, found)))) {
      std::printf("level %d: the search's win did not replay as its file says; nothing written\n", o.level);
      found.solution.reset();
    }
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
