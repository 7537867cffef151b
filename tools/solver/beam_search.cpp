#include "beam_search.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <set>
#include <sstream>
#include <tuple>

#include "shot_grid.h"

namespace solver {

namespace {

// Candidates a depth may play: the beam is as wide as this allows with the
// level's grid, within bounds.
constexpr size_t kDepthBudget = 6000;
constexpr size_t kMinBeam = 3, kMaxBeam = 10;
// Near-misses refined at each depth, and the finer grids' steps (as parts
// of the coarse grid's spacing).
constexpr size_t kRefined = 4;
constexpr double kRefineSteps[] = {0.5, 0.25};
// States the finer grid is played after, where nothing changed the world.
constexpr size_t kDenseStates = 2;

struct Candidate {
  std::vector<Shot> shots;
  Playout result;
};

// More figures gone is better; then fewer fences in the way; then more
// score; then a nearer miss; then more of the world moved.
bool better(const Playout& a, const Playout& b) {
  if (a.won != b.won) return a.won;
  if (a.figuresLeft != b.figuresLeft) return a.figuresLeft >= 0 && (b.figuresLeft < 0 || a.figuresLeft < b.figuresLeft);
  if (a.fencesStanding != b.fencesStanding) return a.fencesStanding < b.fencesStanding;
  if (a.score != b.score) return a.score > b.score;
  if (a.nearestMissPx != b.nearestMissPx) return a.nearestMissPx < b.nearestMissPx;
  return a.piecesMoved > b.piecesMoved;
}

// Two plays that leave the same figures, fences, score and moved pieces
// have most likely left the same world: the beam keeps the one that came
// nearest a figure.
auto worldKey(const Playout& p) { return std::make_tuple(p.figuresLeft, p.fencesStanding, p.score, p.piecesMoved); }

bool sameShot(const Shot& a, const Shot& b) {
  return a.angle == b.angle && a.power == b.power && a.at == b.at && a.wait == b.wait && a.tapAfter == b.tapAfter;
}

// Two candidates whose last shots lie within one coarse step of each other
// after the same shots: refining around both would play much the same.
bool neighbours(const std::vector<Shot>& a, const std::vector<Shot>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i + 1 < a.size(); ++i)
    if (a[i].angle != b[i].angle || a[i].power != b[i].power || a[i].wait != b[i].wait ||
        a[i].tapAfter != b[i].tapAfter)
      return false;
  const Shot &x = a.back(), &y = b.back();
  return std::abs(x.angle - y.angle) <= kAngleStep && std::abs(x.power - y.power) <= kPowerStep + 1e-9 &&
         x.wait == y.wait && x.tapAfter == y.tapAfter;
}

class Search {
 public:
  Search(WorkerPool& pool, const LevelTraits& level, std::FILE* log, const SearchLimits& limits)
      : pool_(pool),
        level_(level),
        log_(log),
        limits_(limits),
        grid_(coarseGrid(level)),
        started_(std::chrono::steady_clock::now()) {
    result_.gridSize = grid_.size();
  }

  SearchResult run() {
    // The fresh start, as a play without shots: what a shot that changes
    // nothing leaves.
    std::vector<Candidate> states = play({{}});
    const int deepest = limits_.maxShots > 0 ? std::min(limits_.maxShots, level_.shots) : level_.shots;
    int stalled = 0;
    for (int depth = 1; depth <= deepest && !states.empty(); ++depth) {
      if (depth > 1 && elapsed() >= limits_.deeperWithinSeconds) break;
      DepthSearched searched{states.size(), 0, 0, 0};
      std::vector<Candidate> played = play(after(states, grid_));
      searched.coarse = played.size();
      if (depth == 1)
        result_.singleWins = std::count_if(played.begin(), played.end(), [](const auto& c) { return c.result.won; });
      for (double step : kRefineSteps) {
        if (won(played)) break;
        std::vector<Candidate> finer = play(refined(played, step));
        searched.refined += finer.size();
        played.insert(played.end(), finer.begin(), finer.end());
      }
      // A depth at which no figure fell, after one at which none fell
      // either, is stuck too: the way on may be a narrow one.
      const bool noneFell = fewestFigures(played) >= fewestFigures(states);
      stalled = noneFell ? stalled + 1 : 0;
      if (!won(played) && (stalled >= 2 || !changedAnything(played, states))) {
        const size_t from = std::min(states.size(), kDenseStates);
        std::vector<Candidate> dense = play(after({states.begin(), states.begin() + from}, denseGrid(level_)));
        searched.dense = dense.size();
        played.insert(played.end(), dense.begin(), dense.end());
      }
      result_.depths.push_back(searched);
      std::fprintf(log_,
                   "depth %d: %zu states x %zu grid shots, %zu refined, %zu finer; %zu candidates so far; "
                   "fewest figures left %d\n",
                   depth, searched.states, grid_.size(), searched.refined, searched.dense, result_.candidates,
                   fewestFigures(played));
      std::fflush(log_);
      if (won(played)) break;
      states = bestStates(played, depth, beamWidth());
    }
    return result_;
  }

 private:
  double elapsed() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count(); }

  size_t beamWidth() const { return std::clamp(kDepthBudget / std::max<size_t>(1, grid_.size()), kMinBeam, kMaxBeam); }

  static std::vector<std::vector<Shot>> after(const std::vector<Candidate>& states, const std::vector<Shot>& shots) {
    std::vector<std::vector<Shot>> out;
    for (const auto& s : states)
      for (const Shot& shot : shots) {
        out.push_back(s.shots);
        out.back().push_back(shot);
      }
    return out;
  }

  // The fewest figures any of the plays left standing.
  static int fewestFigures(const std::vector<Candidate>& plays) {
    int fewest = std::numeric_limits<int>::max();
    for (const auto& c : plays)
      if (c.result.figuresLeft >= 0) fewest = std::min(fewest, c.result.figuresLeft);
    return fewest;
  }

  // Whether any play left a world other than the one its shots before it
  // had left.
  static bool changedAnything(const std::vector<Candidate>& played, const std::vector<Candidate>& states) {
    for (const auto& c : played) {
      const auto parent = std::find_if(states.begin(), states.end(), [&](const Candidate& s) {
        return std::equal(s.shots.begin(), s.shots.end(), c.shots.begin(), c.shots.end() - 1, sameShot);
      });
      if (parent == states.end() || worldKey(parent->result) != worldKey(c.result)) return true;
    }
    return false;
  }

  std::vector<Candidate> play(const std::vector<std::vector<Shot>>& lists) {
    const std::vector<Playout> results = pool_.playAll(lists);
    std::vector<Candidate> out;
    for (size_t i = 0; i < lists.size(); ++i) out.push_back({lists[i], results[i]});
    result_.candidates += out.size();
    return out;
  }

  bool won(const std::vector<Candidate>& played) {
    if (result_.solution) return true;
    for (const auto& c : played)
      if (c.result.won) {
        result_.solution = c.shots;
        result_.firstWinSeconds = elapsed();
        return true;
      }
    return false;
  }

  // The plays of played in which every shot went, best first.
  static std::vector<const Candidate*> ranked(const std::vector<Candidate>& played, size_t depth) {
    std::vector<const Candidate*> sorted;
    for (const auto& c : played)
      if (c.result.figuresLeft >= 0 && c.result.shotsFired == static_cast<int>(depth)) sorted.push_back(&c);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Candidate* a, const Candidate* b) { return better(a->result, b->result); });
    return sorted;
  }

  // The best play of each world left, for the count best worlds.
  static std::vector<Candidate> bestStates(const std::vector<Candidate>& played, int depth, size_t count) {
    std::vector<Candidate> out;
    std::set<decltype(worldKey(Playout{}))> seen;
    for (const Candidate* c : ranked(played, static_cast<size_t>(depth))) {
      if (out.size() == count) break;
      if (seen.insert(worldKey(c->result)).second) out.push_back(*c);
    }
    return out;
  }

  // The nearest misses, each away from the ones before it.
  static std::vector<const Candidate*> nearMisses(const std::vector<Candidate>& played, size_t count) {
    std::vector<const Candidate*> out;
    for (const Candidate* c : ranked(played, played.front().shots.size())) {
      if (out.size() == count) break;
      if (std::none_of(out.begin(), out.end(), [&](const Candidate* o) { return neighbours(o->shots, c->shots); }))
        out.push_back(c);
    }
    return out;
  }

  // The last shot of each near-miss, varied on a finer grid.
  std::vector<std::vector<Shot>> refined(const std::vector<Candidate>& played, double step) const {
    std::vector<std::vector<Shot>> out;
    for (const Candidate* c : nearMisses(played, kRefined)) {
      const std::vector<Shot> prefix(c->shots.begin(), c->shots.end() - 1);
      for (const Shot& near : around(c->shots.back(), step, level_)) {
        out.push_back(prefix);
        out.back().push_back(near);
      }
    }
    return out;
  }

  WorkerPool& pool_;
  const LevelTraits& level_;
  std::FILE* log_;
  const SearchLimits limits_;
  const std::vector<Shot> grid_;
  const std::chrono::steady_clock::time_point started_;
  SearchResult result_;
};

}  // namespace

SearchResult beamSearch(WorkerPool& pool, const LevelTraits& level, std::FILE* log, const SearchLimits& limits) {
  return Search(pool, level, log, limits).run();
}

std::string searchedForFewer(const SearchResult& r, size_t par) {
  std::ostringstream s;
  if (par <= 1) {
    s << "a single shot wins";
    if (!r.depths.empty()) s << " (" << r.singleWins << " of the " << r.gridSize << " single shots of the grid)";
    return s.str();
  }
  if (r.depths.empty()) return "no shorter win was looked for";
  const DepthSearched& first = r.depths.front();
  s << "every one of the " << first.coarse << " single shots of the grid and " << first.refined
    << " refined around the closest";
  if (first.dense > 0) s << " and " << first.dense << " on a finer grid";
  s << " failed, so par >= 2";
  const size_t below = std::min(par - 1, r.depths.size());
  for (size_t d = 1; d < below; ++d) {
    const DepthSearched& k = r.depths[d];
    s << "; no win in " << d + 1 << " shots from the best " << k.states << " states after " << d << " (" << k.coarse
      << " grid shots, " << k.refined << " refined";
    if (k.dense > 0) s << ", " << k.dense << " on a finer grid";
    s << ")";
  }
  if (below + 1 < par) s << "; " << below + 1 << " to " << par - 1 << " shots not searched";
  return s.str();
}

}  // namespace solver
