// The search: shot after shot, a beam over the world's states. At each
// depth every shot of the coarse grid is played after each state the beam
// keeps, then the shots that came closest are refined on finer grids; the
// most promising distinct states of that depth are the beam of the next.
// It stops at the first win, so that win's length is the fewest shots the
// search found a win in: the level's par, as far as the search can tell.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "level_traits.h"
#include "playout.h"
#include "worker_pool.h"

namespace solver {

// What one depth of the search tried.
struct DepthSearched {
  size_t states = 0;   // the states the beam carried into it (1: the fresh start)
  size_t coarse = 0;   // grid shots played after them
  size_t refined = 0;  // shots refined around the closest
  size_t dense = 0;    // shots of the finer grid, where nothing else changed the world
};

struct SearchResult {
  std::optional<std::vector<Shot>> solution;
  std::vector<DepthSearched> depths;  // depth 1 first, the winning one last
  size_t candidates = 0;
  size_t gridSize = 0, singleWins = 0;  // of the coarse grid alone
  double firstWinSeconds = 0;
};

// How far a search may go: wins of at most maxShots shots (0: the level's
// allowance); past the first depth, a new depth starts only while the
// search has run less than deeperWithinSeconds.
struct SearchLimits {
  int maxShots = 0;
  double deeperWithinSeconds = 1e300;
};

// Searches level with the pool's workers; progress lines go to log.
SearchResult beamSearch(WorkerPool& pool, const LevelTraits& level, std::FILE* log, const SearchLimits& limits = {});

// How hard the search looked for a win in fewer shots than par: the text
// stored with the par. Every depth of r below par counts, so r may be the
// search that found the par's win or one that found none below a par
// known from elsewhere.
std::string searchedForFewer(const SearchResult& r, size_t par);

}  // namespace solver
