// Where the game's data files (levels, catalogue, outlines) are at run time:
// data/ next to the binary, else the build tree's copy.
#pragma once

#include <string>

namespace levels {

std::string dataDir();
std::string dataPath(const std::string& relative);

}  // namespace levels
