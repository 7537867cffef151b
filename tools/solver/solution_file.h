// A solution file: the input script of a win, which the game plays as it
// is, with a header of comments. One line of the header holds the par, the
// fewest shots the solver won the level in, and how hard it looked for
// fewer:
//   # par 2: every one of the 585 single shots of the grid ... failed, so par >= 2
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "beam_search.h"
#include "playout.h"

namespace solver {

// The file for a search's win.
std::string solutionFile(int level, const SearchResult& found);

// The par of a solution file's text; none when it holds no par line.
std::optional<int> readPar(const std::string& text);

// The shots of a solution file, each at the moment it names, with the tap
// that follows a shot (a detonator's) belonging to it.
std::vector<Shot> readShots(const std::string& text);

// text with its par line replaced by (or, where it has none, given after
// its first comment line) "# par N: searched".
std::string withPar(const std::string& text, size_t par, const std::string& searched);

}  // namespace solver
