// The par stored with a level's solution: a comment line in the solution
// script's header, so that the game still plays the file as it is,
//   # par 2: every one of the 585 single shots of the grid ... failed, so par >= 2
// giving the fewest shots the solver won the level in and how hard it
// looked for fewer.
#pragma once

#include <optional>
#include <string>

namespace solver {

std::string parLine(int par, const std::string& searchedForFewer);

// The par of a solution script's text; none when it holds no par line.
std::optional<int> readPar(const std::string& script);

}  // namespace solver
