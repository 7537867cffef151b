// gorvanta-solver --level N [--jobs J] [--out FILE]
//
// Finds a sequence of shots that wins a level within its shot allowance:
// a coarse grid of single shots, then a finer grid around the most
// promising ones, then shot after shot from the best prefix. Every candidate
// is played from a fresh start of the level by worker processes, one a
// core, that each play candidate after candidate. Writes the first winning sequence as an input
// script and reports how many shots of the coarse grid win on their own.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "levels/reader/catalogue.h"
#include "levels/reader/json_fields.h"
#include "levels/reader/level_data.h"
#include "playout.h"
#include "session_player.h"
#include "worker_pool.h"

namespace fs = std::filesystem;
using solver::Playout;
using solver::Shot;

namespace {

struct Options {
  int level = 0;
  std::string out;
  std::string source = GORVANTA_SOURCE_DIR;
  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
};

struct Candidate {
  std::vector<Shot> shots;
  Playout result;
};

// Plays every candidate, spread over the workers.
void playAll(solver::WorkerPool& pool, std::vector<Candidate>& cands, size_t& played) {
  std::vector<std::vector<Shot>> shots;
  for (const auto& c : cands) shots.push_back(c.shots);
  std::vector<Playout> results = pool.playAll(shots);
  for (size_t i = 0; i < cands.size(); ++i) cands[i].result = results[i];
  played += cands.size();
}

std::vector<Shot> grid(double a0, double a1, double da, double p0, double p1, double dp) {
  std::vector<Shot> g;
  for (double a = a0; a <= a1 + 1e-9; a += da)
    for (double p = p0; p <= p1 + 1e-9; p += dp) g.push_back({a, std::clamp(p, 0.6, 3.0)});
  return g;
}

// More figures gone is better; then fewer fences in the way; then more score.
bool better(const Playout& a, const Playout& b) {
  if (a.won != b.won) return a.won;
  if (a.figuresLeft != b.figuresLeft) return a.figuresLeft >= 0 && (b.figuresLeft < 0 || a.figuresLeft < b.figuresLeft);
  if (a.fencesStanding != b.fencesStanding) return a.fencesStanding < b.fencesStanding;
  return a.score > b.score;
}

std::vector<Candidate> extend(const std::vector<Shot>& prefix, const std::vector<Shot>& shots) {
  std::vector<Candidate> c;
  for (const Shot& s : shots) {
    Candidate k{prefix, {}};
    k.shots.push_back(s);
    c.push_back(std::move(k));
  }
  return c;
}

// The coarse grid from flat to nearly upright, and a little downwards; with
// the gun on the right (reverse) the same grid mirrored, leftwards.
// What of a level the search must know beyond its catalogue row.
struct LevelTraits {
  std::optional<levels::Point> detonator;  // the middle of its tap area
  bool moving = false;                     // blocks or levers move on timers
  bool countdown = false;
};

LevelTraits traitsOf(const std::string& source, int level) {
  const std::string file = "level" + std::to_string(level) + ".json";
  const auto outlines = levels::OutlineLibrary::load(source + "/rules/outlines");
  const auto data = levels::parseLevel(levels::readJsonFile(source + "/levels/data/" + file), file, outlines);
  LevelTraits t;
  for (const auto& m : data.machinery) {
    if (m.kind == "shuttle") t.moving = true;
    if (m.kind == "countdown") t.countdown = true;
    if (m.kind != "detonator") continue;
    const auto& at = m.params.at("topLeft");
    const auto& size = m.params.at("size");
    t.detonator =
        levels::Point{at[0].get<double>() + size[0].get<double>() / 2, at[1].get<double>() + size[1].get<double>() / 2};
  }
  return t;
}

// The coarse grid, leftwards with the gun on the right. Where blocks move,
// every shot is also tried a little later in its slot; with a detonator,
// also with a tap on it at a few moments of its flight.
std::vector<Shot> coarseGrid(bool reverse, const LevelTraits& level) {
  std::vector<Shot> g = grid(-85, 20, 5, 0.6, 3.0, 0.2);
  if (reverse)
    for (Shot& s : g) s.angle = -180 - s.angle;
  const size_t plain = g.size();
  if (level.moving)
    for (double wait : {300.0, 600.0, 900.0, 1200.0})
      for (size_t i = 0; i < plain; ++i) {
        Shot later = g[i];
        later.wait = wait;
        g.push_back(later);
      }
  if (level.detonator) {
    const size_t untapped = g.size();
    for (double after : {400.0, 700.0, 1000.0, 1300.0})
      for (size_t i = 0; i < untapped; ++i) {
        Shot tapped = g[i];
        tapped.tapAfter = after;
        tapped.tapX = level.detonator->x;
        tapped.tapY = level.detonator->y;
        g.push_back(tapped);
      }
  }
  return g;
}
constexpr size_t kBeamWidth = 3;  // sequences carried on to the next shot
constexpr size_t kRefined = 4;    // best candidates refined at each depth

// The shot lists of the best candidates of this length, best first, each once.
std::vector<std::vector<Shot>> beam(size_t width, std::vector<Candidate> from) {
  std::stable_sort(from.begin(), from.end(),
                   [](const Candidate& a, const Candidate& b) { return better(a.result, b.result); });
  std::vector<std::vector<Shot>> out;
  const size_t length = from.empty() ? 0 : std::max_element(from.begin(), from.end(), [](const auto& a, const auto& b) {
                                             return a.shots.size() < b.shots.size();
                                           })->shots.size();
  for (const auto& c : from) {
    if (out.size() >= width) break;
    if (c.shots.size() != length || c.result.figuresLeft < 0) continue;
    out.push_back(c.shots);
  }
  return out;
}

std::optional<std::vector<Shot>> firstWin(const std::vector<Candidate>& cands) {
  for (const auto& c : cands)
    if (c.result.won) return c.shots;
  return std::nullopt;
}

levels::CatalogueRow catalogueRow(const Options& o) {
  auto rows = levels::readCatalogue(o.source + "/levels/data/catalogue.json");
  return rows.at(static_cast<size_t>(o.level - 1));
}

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

void writeSolution(const Options& o, const std::vector<Shot>& shots, size_t wins, size_t gridSize) {
  fs::create_directories(fs::path(o.out).parent_path());
  std::ofstream out(o.out);
  out << "# Level " << o.level << ": " << shots.size() << " shot(s) that win it from a fresh start.\n"
      << "# Found by gorvanta-solver; " << wins << " of " << gridSize << " single shots on its grid win.\n"
      << solver::scriptFor(shots);
}
struct Search {
  std::optional<std::vector<Shot>> solution;
  size_t wins = 0, gridSize = 0, candidates = 0;
};

// A beam of the most promising shot sequences: each depth tries every grid
// shot after each of them, then refines around the best ones.
Search search(solver::WorkerPool& workers, int level, int maxShots, bool reverse, const LevelTraits& traits) {
  Search out;
  const std::vector<Shot> shots = coarseGrid(reverse, traits);
  std::vector<Candidate> coarse = extend({}, shots);
  playAll(workers, coarse, out.candidates);
  std::vector<Candidate> played = coarse;
  out.gridSize = coarse.size();
  out.wins = std::count_if(coarse.begin(), coarse.end(), [](const Candidate& c) { return c.result.won; });
  std::printf("level %d: %zu of %zu single shots win (%.1f%%)\n", level, out.wins, coarse.size(),
              100.0 * static_cast<double>(out.wins) / static_cast<double>(coarse.size()));

  std::vector<Candidate> pool = coarse;
  for (int depth = 1; depth <= maxShots; ++depth) {
    if (depth > 1) {
      pool.clear();
      for (const auto& p : beam(kBeamWidth, played)) {
        auto next = extend(p, shots);
        pool.insert(pool.end(), next.begin(), next.end());
      }
      playAll(workers, pool, out.candidates);
      played.insert(played.end(), pool.begin(), pool.end());
    }
    if ((out.solution = firstWin(pool))) break;
    std::vector<Candidate> fine;
    for (const auto& p : beam(kRefined, pool)) {
      std::vector<Shot> prefix(p.begin(), p.end() - 1);
      const Shot& s = p.back();
      auto near = grid(s.angle - 2, s.angle + 2, 1, s.power - 0.1, s.power + 0.1, 0.05);
      for (Shot& n : near) {
        n.wait = s.wait;
        n.tapAfter = s.tapAfter;
        n.tapX = s.tapX;
        n.tapY = s.tapY;
      }
      auto around = extend(prefix, near);
      fine.insert(fine.end(), around.begin(), around.end());
    }
    playAll(workers, fine, out.candidates);
    played.insert(played.end(), fine.begin(), fine.end());
    if ((out.solution = firstWin(fine))) break;
  }
  return out;
}
}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) {
    std::fprintf(stderr, "usage: gorvanta-solver --level N [--jobs J] [--out FILE] [--source DIR]\n");
    return 2;
  }
  const auto started = std::chrono::steady_clock::now();
  const fs::path work = solver::scratchRoot() / ("gorvanta-solver-" + std::to_string(::getpid()));
  const levels::CatalogueRow row = catalogueRow(o);
  const LevelTraits traits = traitsOf(o.source, o.level);
  // On a countdown the shots come closer together, so that they all go well
  // inside its time.
  if (traits.countdown) solver::setShotSpacingMs(6000);
  const int maxShots = row.shots;
  Search found;
  {
    solver::WorkerPool workers(o.level, o.jobs, work);
    found = search(workers, o.level, maxShots, row.reverse == 1, traits);
  }
  fs::remove_all(work);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("level %d: %zu candidates in %.1f s on %u workers (%.0f a second)\n", o.level, found.candidates, seconds,
              o.jobs, static_cast<double>(found.candidates) / seconds);
  if (!found.solution) {
    std::printf("level %d: no winning sequence within %d shots (%.1f s)\n", o.level, maxShots, seconds);
    return 1;
  }
  writeSolution(o, *found.solution, found.wins, found.gridSize);
  std::printf("level %d: won with %zu of %d shots; wrote %s (%.1f s)\n", o.level, found.solution->size(), maxShots,
              o.out.c_str(), seconds);
  return 0;
}
